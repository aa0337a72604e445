/*
 * Reads a map's files whole, or opens one conversion's binary files as streams that InputFiles
 * keeps and closes when it is destroyed. open stops at the first path that fails to open or names
 * a folder and records that path and a message; streams opened before it stay in streams_.
 */
#include "tools/w3text/input_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "tools/w3text/messages.h"

int readWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return errno;
  char block[1 << 16];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, got);
  // A read error with errno unset still reports EIO, so a failed read never returns 0.
  int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
  std::fclose(file);
  return error;
}

InputFiles::~InputFiles() {
  for (FILE* stream : streams_) std::fclose(stream);
}

bool InputFiles::open(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    struct stat info;
    int error = stream ? 0 : errno;
    // A folder opens for reading but gives no bytes.
    if (stream && fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    if (error != 0) {
      if (stream) std::fclose(stream);
      failedPath_ = path;
      problem_ = systemProblem("cannot read the file", error);
      return false;
    }
    streams_.push_back(stream);
  }
  return true;
}
