// txt2doodads: Doodads.txt to war3map.doo.
#include "formats/doodads/text_to_doodads.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.doo goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToDoodadsConverter>(data, size);
}
