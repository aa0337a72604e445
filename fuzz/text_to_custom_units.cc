// txt2customunits: CustomUnits.txt to war3map.w3u.
#include "formats/objects/text_to_custom_units.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.w3u is written to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToCustomUnitsConverter>(data, size);
}
