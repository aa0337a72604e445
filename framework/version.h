// The version of the suite: w3text and every classic program report it with
// --version. The one place it is set.
#ifndef FRAMEWORK_VERSION_H_
#define FRAMEWORK_VERSION_H_

constexpr char kW3TextVersion[] = "0.1.0";

#endif  // FRAMEWORK_VERSION_H_
