// imports2txt: war3map.imp to Imports.txt.
#include "formats/imports/imports_to_text.h"
#include "fuzz/classic_harness.h"

// The whole input is the war3map.imp read; a failed conversion ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return fuzzClassic<ImportsToTextConverter>(data, size);
}
