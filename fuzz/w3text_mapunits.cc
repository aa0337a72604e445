// w3text check on the placed units, war3mapUnits.doo.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3mapUnits.doo", false, data, size);
  return 0;
}
