/*
 * Prints w3text's messages on standard error and turns an errno value into problem text.
 */
#include "tools/w3text/messages.h"

#include <cstdio>
#include <cstring>

void printMessage(const std::string& path, const std::string& message) {
  std::fprintf(stderr, "w3text: %s: %s\n", path.c_str(), message.c_str());
}

std::string systemProblem(const std::string& what, int error) {
  // An error of 0 gives what alone, with no ": " part.
  return error == 0 ? what : what + ": " + std::strerror(error);
}
