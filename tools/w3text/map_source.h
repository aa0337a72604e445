// The map that unpack and check read: an archive (.w3x, .w3m, or any file
// StormLib opens) or a folder of extracted map files. Either way it is a
// list of files, each named as inside an archive ("war3mapImported\x.mdx"),
// that can be copied out one at a time.
//
// The files of a folder are those below it, in the order of their paths;
// hidden files and folders (".git") are not the map's.
#ifndef TOOLS_W3TEXT_MAP_SOURCE_H_
#define TOOLS_W3TEXT_MAP_SOURCE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/w3text/archive_reader.h"

// True when the path names an archive by its suffix (.w3x, .w3m, in any
// case).
bool hasArchiveSuffix(std::string_view path);

// The files of the map folder below folder, as paths relative to it with
// "/" between their parts; hidden files and folders (".git") are not the
// map's. False, with error set, when the folder cannot be read.
bool listMapFolder(const std::string& folder, std::vector<std::string>* paths,
                   std::error_code* error);

class MapSource {
 public:
  // A folder when path is one, else an archive. False, with problem() set,
  // when it cannot be read.
  bool open(const std::string& path);

  bool isArchive() const { return isArchive_; }
  // The archive's header and settings; only when isArchive().
  const ArchiveReader& archive() const { return archive_; }

  const std::vector<ArchiveFile>& files() const;
  // The file of that name ("/" or "\", case not significant), or nullptr.
  const ArchiveFile* find(std::string_view name) const;

  // Copies the file's bytes to output; false, with problem() set, when it
  // cannot be read or written.
  bool extract(const ArchiveFile& file, FILE* output);

  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  bool listFolder();

  std::string path_;
  bool isArchive_ = false;
  ArchiveReader archive_;
  std::vector<ArchiveFile> folderFiles_;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_MAP_SOURCE_H_
