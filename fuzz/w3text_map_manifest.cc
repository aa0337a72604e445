// w3text-map.txt, the rebuild file that w3text pack reads, and the
// (listfile) that pack completes from it.
#include <cstdio>

#include "framework/conversion_failure.h"
#include "fuzz/fuzz_input.h"
#include "tools/w3text/map_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FILE* text = openInput(data, size);
  try {
    MapManifest manifest = readManifest(text);
    completedListfile("war3map.j\r\n", manifest);
    FILE* written = openScratch();
    writeManifest(manifest, written);
    std::fclose(written);
  } catch (const ConversionFailure&) {
  }
  std::fclose(text);
  return 0;
}
