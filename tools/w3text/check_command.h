// w3text check: whether map files survive the trip to their text and back
// byte for byte. Temporary files lie only in the system's temporary folder;
// nothing is written beside the files checked.
//
// Each file that survives gets a line on standard output:
//
//   maps/war3map.doo: Doodads version 8, subversion 11, skins yes: survives
//
// each one that does not a message on standard error (messages.h) saying
// why: the conversion's failure, or where the file made from the text
// first differs and the field there:
//
//   w3text: maps/war3map.doo: Doodads version 8, subversion 11, skins no:
//   does not survive the trip through text: the first difference is at
//   offset 36 (0x24): tree 1: angle
#ifndef TOOLS_W3TEXT_CHECK_COMMAND_H_
#define TOOLS_W3TEXT_CHECK_COMMAND_H_

#include <cstdio>
#include <string>
#include <vector>

#include "tools/w3text/file_kinds.h"

struct CheckResult {
  bool survives = false;
  // The layout as the file told it ("Doodads version 8, subversion 11,
  // skins yes"); "" when the file did not convert.
  std::string description;
  // When it survives: what the text carries besides the fields ("" or
  // "12 bytes after the last field"). Otherwise why it does not survive.
  std::string detail;
  // What the conversion said while converting all the same, such as the
  // parameter counts it inferred for functions no table knows.
  std::vector<std::string> warnings;
};

// The set's files (binaries, opened "rb", at their start) through their
// text, written to text (opened "w+"), and back. names: the files as
// messages call them; the first one's base name goes on the .section line.
CheckResult checkTrip(const FileKind& kind, BinaryStreams binaries,
                      const std::vector<std::string>& names, const layout::FileContext& context,
                      FILE* text);

// The file at path (of kind, with the rest of its set beside it) through
// its text and back.
CheckResult checkFile(const FileKind& kind, const std::string& path);

// Reports the file called name: its warnings as messages, then a line on
// standard output when it survives, a message otherwise. Returns
// result.survives.
bool reportCheck(const std::string& name, const CheckResult& result);

// Checks each file and reports it; 0 when every file survives, else 1. A
// folder or a map archive (.w3x, .w3m) is a map: each file of it of a
// known kind is checked (map_check.h).
int checkFiles(const std::vector<std::string>& paths);

#endif  // TOOLS_W3TEXT_CHECK_COMMAND_H_
