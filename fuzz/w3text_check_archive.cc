// w3text check on a map archive: the input is the .w3x file, written to a
// file of the process's own temporary folder, opened by the archive
// library, and each of its files of a known kind taken through its text
// and back. The messages go to standard output and standard error
// (scripts/fuzz runs this harness with them closed).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "tools/w3text/map_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = emptyFolder() + "/map.w3x";
  FILE* archive = std::fopen(path.c_str(), "wb");
  if (!archive || std::fwrite(data, 1, size, archive) != size || std::fclose(archive) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  checkMap(path);
  return 0;
}
