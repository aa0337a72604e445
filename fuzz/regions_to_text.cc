// regions2txt: war3map.w3r to Regions.txt.
#include "formats/regions/regions_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.w3r read; the text goes to scratch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<RegionsToTextConverter>(data, size);
}
