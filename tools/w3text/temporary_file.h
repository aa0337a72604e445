// A file in the system's temporary folder, with no name, gone when the
// object goes.
#ifndef TOOLS_W3TEXT_TEMPORARY_FILE_H_
#define TOOLS_W3TEXT_TEMPORARY_FILE_H_

#include <cstdio>

class TemporaryFile {
 public:
  TemporaryFile() : stream_(std::tmpfile()) {}
  ~TemporaryFile() {
    if (stream_) std::fclose(stream_);
  }
  TemporaryFile(TemporaryFile&& other) noexcept : stream_(other.stream_) { other.stream_ = nullptr; }
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Opened "w+"; nullptr when the file could not be made (errno says why).
  FILE* stream() const { return stream_; }

 private:
  FILE* stream_;
};

#endif  // TOOLS_W3TEXT_TEMPORARY_FILE_H_
