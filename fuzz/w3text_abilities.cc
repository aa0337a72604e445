// w3text check on the abilities table, war3map.w3a.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.w3a", false, data, size);
  return 0;
}
