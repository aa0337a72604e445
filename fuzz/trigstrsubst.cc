// trigstrsubst: the input holds the string file (war3map.wts),
// kPartSeparator and the text whose references are filled in. Without a
// separator the input is the string file, and the text is the same bytes.
#include "framework/text_file.h"
#include "fuzz/fuzz_input.h"
#include "tools/trigstrsubst/trigstrsubst.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  InputParts parts = splitInput(data, size);
  FILE* strings = openInput(parts.first);
  FILE* text = openInput(parts.split ? parts.second : parts.first);
  FILE* output = openScratch();
  StringTable table;
  if (table.load(strings, discardStream())) {
    TextWriter writer(output);
    substituteStrings(table, text, writer, discardStream());
  }
  std::fclose(output);
  std::fclose(text);
  std::fclose(strings);
  return 0;
}
