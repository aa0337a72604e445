// w3text check on the map information, war3map.w3i.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.w3i", false, data, size);
  return 0;
}
