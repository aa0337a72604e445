// customunits2txt: war3map.w3u to CustomUnits.txt.
#include "formats/objects/custom_units_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.w3u read; a failed conversion ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<CustomUnitsToTextConverter>(data, size);
}
