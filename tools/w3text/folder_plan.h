// The paths of the files that unpack writes into its folder: each file of
// the map under its name inside the archive, "/" for "\", where that is a
// path inside the folder that no other file holds (as a file or as one of
// its folders); the others, and the files no list names, under numbered
// names. Paths are compared as they are: the folder's file system may tell
// case apart, and an archive's names already do not.
#ifndef TOOLS_W3TEXT_FOLDER_PLAN_H_
#define TOOLS_W3TEXT_FOLDER_PLAN_H_

#include <set>
#include <string>
#include <string_view>

#include "tools/w3text/archive_reader.h"

class FolderPlan {
 public:
  // Takes path for a file when it is free and stays inside the folder.
  bool take(const std::string& path);

  // The path of a file of the map: its own when free, else a numbered one
  // ("File00000012.mdx", from its block; StormLib's name for a file no list
  // names). Sets *own to whether it is its own.
  std::string takeFor(const ArchiveFile& file, bool* own);

  // The path of the text of the file at path: the kind's text name beside
  // it ("Doodads.txt"), else path and ".txt"; "" when neither is free.
  std::string takeText(const std::string& path, const char* textName);

 private:
  std::set<std::string> files_;
  std::set<std::string> folders_;
};

#endif  // TOOLS_W3TEXT_FOLDER_PLAN_H_
