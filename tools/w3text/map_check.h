// w3text check on a whole map, a folder of map files or an archive: each
// of its files of a known kind is checked as check_command.h checks a
// file, and reported under its path in the map:
//
//   maps/castle.w3x/war3map.doo: Doodads version 8, subversion 11, skins no: survives
//
// The files are copied out of the map into temporary files; nothing is
// written beside the map.
#ifndef TOOLS_W3TEXT_MAP_CHECK_H_
#define TOOLS_W3TEXT_MAP_CHECK_H_

#include <string>

// True for a folder, and for a file named as a map archive (.w3x, .w3m).
bool isMapPath(const std::string& path);

// 0 when every file of a known kind survives, else 1 (also when the map
// cannot be read, after a message).
int checkMap(const std::string& path);

#endif  // TOOLS_W3TEXT_MAP_CHECK_H_
