// The messages of w3text: on standard error, each naming the file it is
// about, with the position in it that the problem itself gives
// ("offset N (0xN): ..." in a binary file, "line N: ..." in a text):
//
//   w3text: maps/war3map.doo: offset 16 (0x10): tree 1: type: the file ends
//   inside this field (Doodads version 8, subversion 11, skins no)
#ifndef TOOLS_W3TEXT_MESSAGES_H_
#define TOOLS_W3TEXT_MESSAGES_H_

#include <string>

// Prints "w3text: <path>: <message>" and a line feed on standard error.
void printMessage(const std::string& path, const std::string& message);

// "<what>: <the text of errno>", for a failed system call.
std::string systemProblem(const std::string& what, int error);

#endif  // TOOLS_W3TEXT_MESSAGES_H_
