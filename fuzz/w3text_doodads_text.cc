// w3text tobin: a text to the doodads, war3map.doo.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.doo", false, data, size);
  return 0;
}
