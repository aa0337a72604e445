// txt2imports: Imports.txt to war3map.imp.
#include "formats/imports/text_to_imports.h"
#include "fuzz/classic_harness.h"

// The whole input is the text read; war3map.imp goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<TextToImportsConverter>(data, size);
}
