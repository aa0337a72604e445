#include "tools/w3text/input_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "tools/w3text/messages.h"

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
