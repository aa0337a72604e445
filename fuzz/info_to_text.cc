// info2txt: war3map.w3i to Info.txt.
#include "formats/info/info_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.w3i read into a scratch text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<InfoToTextConverter>(data, size);
}
