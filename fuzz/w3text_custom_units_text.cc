// w3text tobin: a text to the custom units table, war3map.w3u.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.w3u", false, data, size);
  return 0;
}
