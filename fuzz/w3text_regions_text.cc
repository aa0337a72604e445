// w3text tobin: a text to the regions, war3map.w3r.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.w3r", false, data, size);
  return 0;
}
