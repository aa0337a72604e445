// txt2triggers writing war3map.wtg and war3map.wct.
#include "fuzz/classic_harness.h"
#include "fuzz/triggers_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Three streams: the text read, then scratch files for war3map.wtg and war3map.wct; runClassic
  // closes those the converter leaves open.
  FILE* streams[] = {openInput(data, size), openScratch(), openScratch()};
  runClassic(std::make_unique<FuzzTextToTriggers>(streams[0], streams[1], streams[2]), streams,
             3);
  return 0;
}
