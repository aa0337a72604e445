// The version w3text reports with --version; the one place it is set.
#ifndef TOOLS_W3TEXT_VERSION_H_
#define TOOLS_W3TEXT_VERSION_H_

constexpr char kW3TextVersion[] = "0.1.0";

#endif  // TOOLS_W3TEXT_VERSION_H_
