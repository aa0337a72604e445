// txt2info: Info.txt to war3map.w3i.
#include "formats/info/text_to_info.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.w3i goes to scratch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToInfoConverter>(data, size);
}
