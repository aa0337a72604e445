// triggers2txt on a war3map.wtg without a war3map.wct beside it.
#include "fuzz/classic_harness.h"
#include "fuzz/triggers_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FILE* streams[] = {openInput(data, size), openScratch()};
  runClassic(std::make_unique<FuzzTriggersToText>(streams[0], nullptr, streams[1]), streams, 2);
  return 0;
}
