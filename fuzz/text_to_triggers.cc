// txt2triggers writing war3map.wtg alone (no war3map.wct could be made).
#include "fuzz/classic_harness.h"
#include "fuzz/triggers_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FILE* streams[] = {openInput(data, size), openScratch()};
  runClassic(std::make_unique<FuzzTextToTriggers>(streams[0], streams[1], nullptr), streams, 2);
  return 0;
}
