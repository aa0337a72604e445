// w3text check on the custom doodads table, war3map.w3d.
#include "fuzz/w3text_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzW3textBinary("war3map.w3d", false, data, size);
  return 0;
}
