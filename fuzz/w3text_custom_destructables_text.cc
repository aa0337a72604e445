// w3text tobin: a text to the custom destructables table, war3map.w3b.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textText("war3map.w3b", false, data, size);
  return 0;
}
