// w3text tobin: a text to the import list, war3map.imp.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.imp", false, data, size);
  return 0;
}
