// The binary files of one conversion, opened for reading and closed with
// the object.
#ifndef TOOLS_W3TEXT_INPUT_FILES_H_
#define TOOLS_W3TEXT_INPUT_FILES_H_

#include <cstdio>
#include <string>
#include <vector>

#include "tools/w3text/file_kinds.h"

// Reads the whole file at path into bytes (files a map holds whole, such as
// a TriggerData.txt or a (listfile)). Returns 0, or the errno of why it
// cannot be read.
int readWholeFile(const std::string& path, std::string* bytes);

class InputFiles {
 public:
  InputFiles() = default;
  ~InputFiles();
  InputFiles(const InputFiles&) = delete;
  InputFiles& operator=(const InputFiles&) = delete;

  // Opens each path "rb". False at the first that cannot be opened or is a
  // folder, with failedPath() and problem() saying which and why.
  bool open(const std::vector<std::string>& paths);

  BinaryStreams streams() const { return streams_; }
  const std::string& failedPath() const { return failedPath_; }
  const std::string& problem() const { return problem_; }

 private:
  std::vector<FILE*> streams_;
  std::string failedPath_;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_INPUT_FILES_H_
