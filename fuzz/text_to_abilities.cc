// txt2abilities: Abilities.txt to war3map.w3a.
#include "formats/objects/text_to_abilities.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.w3a goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToAbilitiesConverter>(data, size);
}
