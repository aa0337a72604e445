// txt2regions: Regions.txt to war3map.w3r.
#include "formats/regions/text_to_regions.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.w3r goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToRegionsConverter>(data, size);
}
