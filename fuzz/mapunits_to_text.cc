// mapunits2txt: war3mapUnits.doo to MapUnits.txt.
#include "formats/mapunits/mapunits_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3mapUnits.doo read; the text goes to scratch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<MapUnitsToTextConverter>(data, size);
}
