// txt2mapunits: MapUnits.txt to war3mapUnits.doo.
#include "formats/mapunits/text_to_mapunits.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3mapUnits.doo goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToMapUnitsConverter>(data, size);
}
