// The trigger kind of w3text: war3map.wtg with the war3map.wct beside it,
// when there is one, as one text, Triggers.txt (doc/triggers.md).
#ifndef TOOLS_W3TEXT_TRIGGER_KIND_H_
#define TOOLS_W3TEXT_TRIGGER_KIND_H_

#include <string>
#include <vector>

#include "formats/triggers/trigger_data.h"
#include "tools/w3text/file_kinds.h"

FileKind triggerKind();

// The parameter counts every trigger conversion of the run takes: the
// built-in table and what the --trigger-data files add.
TriggerData& triggerDataOption();

// Adds the TriggerData files at paths, each over the earlier ones. False
// after a message for each file that cannot be read and each line that
// cannot ("w3text: <path>: line N: ..."); the files are all looked at.
bool loadTriggerDataFiles(const std::vector<std::string>& paths);

#endif  // TOOLS_W3TEXT_TRIGGER_KIND_H_
