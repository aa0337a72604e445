// triggers2txt on a war3map.wtg with its war3map.wct: the input holds the
// trigger file, kPartSeparator and the custom text file.
#include "fuzz/classic_harness.h"
#include "fuzz/triggers_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  InputParts parts = splitInput(data, size);
  FILE* streams[] = {openInput(parts.first), openInput(parts.second), openScratch()};
  runClassic(std::make_unique<FuzzTriggersToText>(streams[0], streams[1], streams[2]), streams,
             3);
  return 0;
}
