/*
 * Turns fuzz bytes into the stdio streams that the readers take, splits a two-file input at its
 * first separator, and supplies scratch files, an empty folder and a stream that discards what is
 * written to it. Each of these, except the split, ends the process with a message when the system
 * cannot supply it.
 */
#include "fuzz/fuzz_input.h"

#include <cstdlib>
#include <filesystem>

InputParts splitInput(const uint8_t* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t at = all.find(kPartSeparator);
  // Without a separator the whole input is the first part, the second part is empty and split
  // stays false.
  if (at == std::string_view::npos) return {all, {}, false};
  return {all.substr(0, at), all.substr(at + kPartSeparator.size()), true};
}

FILE* openInput(std::string_view bytes) {
  // An empty input still gets a real buffer address, with size zero.
  static char none[1];
  char* buffer = bytes.empty() ? none : const_cast<char*>(bytes.data());
  FILE* stream = fmemopen(buffer, bytes.size(), "rb");
  if (!stream) {
    std::perror("fmemopen");
    std::abort();
  }
  return stream;
}

FILE* openScratch() {
  FILE* stream = std::tmpfile();
  if (!stream) {
    std::perror("tmpfile");
    std::abort();
  }
  return stream;
}

namespace {

struct TemporaryFolder {
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "w3text-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& emptyFolder() {
  // Made on the first call only, and removed when the process exits.
  static TemporaryFolder folder;
  return folder.path;
}

FILE* discardStream() {
  static FILE* stream = std::fopen("/dev/null", "w");
  if (!stream) {
    std::perror("/dev/null");
    std::abort();
  }
  return stream;
}
