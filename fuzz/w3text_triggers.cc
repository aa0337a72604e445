// w3text check on the trigger file, war3map.wtg, without a war3map.wct.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.wtg", false, data, size);
  return 0;
}
