// What a failed StormLib call means, for messages.
#ifndef TOOLS_W3TEXT_STORM_PROBLEM_H_
#define TOOLS_W3TEXT_STORM_PROBLEM_H_

#include <string>

// "<what>: <the reason of StormLib's last error>".
std::string stormProblem(const std::string& what);

#endif  // TOOLS_W3TEXT_STORM_PROBLEM_H_
