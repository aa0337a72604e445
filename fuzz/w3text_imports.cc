// w3text check on the import list, war3map.imp.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.imp", false, data, size);
  return 0;
}
