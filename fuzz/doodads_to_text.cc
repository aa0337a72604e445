// doodads2txt: war3map.doo to Doodads.txt.
#include "formats/doodads/doodads_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.doo read; the text goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<DoodadsToTextConverter>(data, size);
}
