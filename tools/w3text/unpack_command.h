// w3text unpack MAP DIR: a map, an archive or a folder of map files, into
// a folder meant for version control:
//
// - each file of a kind w3text knows as its text, when the file survives
//   the trip to the text and back (check_command.h); otherwise as it is,
//   after a message that says why;
// - every other file as it is, under its name in the archive, "/" for "\";
//   a file no list names, or whose name is no path inside a folder, under
//   a numbered name ("File00000012.mdx"), after a message;
// - w3text-map.txt (map_manifest.h): what pack needs to make the map again;
// - then a summary on standard output: per kind, version and layout, how
//   many files became text and how many stayed as they are.
//
// DIR must be absent or empty, unless force. A new DIR is made under a
// temporary name beside it and takes its name when complete. With force,
// the files go into DIR one by one, and the files that the w3text-map.txt
// found there names and this map no longer has are removed; nothing else
// of DIR is touched. Nothing is ever written into the map.
#ifndef TOOLS_W3TEXT_UNPACK_COMMAND_H_
#define TOOLS_W3TEXT_UNPACK_COMMAND_H_

#include <string>

// The exit status: 0 when DIR is complete (messages about files kept as
// they are may precede), 1 after a message when it is not.
int unpackMap(const std::string& map, const std::string& dir, bool force);

#endif  // TOOLS_W3TEXT_UNPACK_COMMAND_H_
