// abilities2txt: war3map.w3a to Abilities.txt.
#include "formats/objects/abilities_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.w3a read; the text goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<AbilitiesToTextConverter>(data, size);
}
