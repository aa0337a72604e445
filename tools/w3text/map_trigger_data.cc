#include "tools/w3text/map_trigger_data.h"

#include <vector>

#include "framework/message.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/trigger_kind.h"

MapTriggerData::MapTriggerData(std::string_view text, const std::string& path)
    : saved_(triggerDataOption()) {
  std::vector<TriggerDataProblem> problems = triggerDataOption().addFileText(text);
  if (!problems.empty()) {
    // The map's own copy of the editor's file: one message for all its
    // lines that cannot be read is enough.
    printMessage(path, formatMessage("line %d: %s (%zu line%s of the map's trigger data left out)",
                                     problems[0].line, problems[0].message.c_str(),
                                     problems.size(), problems.size() == 1 ? "" : "s"));
  }
}

MapTriggerData::~MapTriggerData() { triggerDataOption() = saved_; }
