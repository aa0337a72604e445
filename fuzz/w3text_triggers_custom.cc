// w3text check on the trigger file, war3map.wtg, with its war3map.wct (the input
// holds both, kPartSeparator between them).
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.wtg", true, data, size);
  return 0;
}
