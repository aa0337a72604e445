// File names around the file a command is given.
#ifndef TOOLS_W3TEXT_PATHS_H_
#define TOOLS_W3TEXT_PATHS_H_

#include <string>

// The file called name in the folder of path: "maps/x/Doodads.txt" for
// "maps/x/war3map.doo"; just name when path has no folder.
std::string besideFile(const std::string& path, const std::string& name);

// The last component of path.
std::string baseName(const std::string& path);

// True when both paths exist and are the same file, under whatever names
// (links, "./", another spelling of the folder).
bool sameFile(const std::string& a, const std::string& b);

// True when one path is the other or lies inside it, once both are made
// absolute and their links followed (a path that does not exist yet is
// taken as far as it does).
bool overlaps(const std::string& a, const std::string& b);

#endif  // TOOLS_W3TEXT_PATHS_H_
