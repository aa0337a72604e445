// w3text tobin: a text to the trigger file, war3map.wtg, and its war3map.wct.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.wtg", true, data, size);
  return 0;
}
