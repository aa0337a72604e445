// A TriggerData.txt file, as w3text --trigger-data and a map's own
// UI\TriggerData.txt give it: parsed, and its counts asked back.
#include <string_view>

#include "formats/triggers/trigger_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TriggerData table;
  table.addFileText(text);
  for (const TriggerDataEntry& entry : parseTriggerData(text).entries) {
    table.parameterCount(entry.kind, entry.name);
  }
  return 0;
}
