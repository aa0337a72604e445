/*
 * Makes the trigger file and its optional custom text file one file kind. The returned table
 * points its conversions at the trigger library and passes war3map.wct as the second stream only
 * when one is present. Every conversion takes its parameter counts from one shared TriggerData at
 * the time it runs. loadTriggerDataFiles fills that data, so it has to come before the conversions
 * it should affect.
 */
#include "tools/w3text/trigger_kind.h"

#include <cerrno>
#include <cstdio>

#include "formats/triggers/editor_triggers_to_text.h"
#include "formats/triggers/text_to_editor_triggers.h"
#include "framework/message.h"
#include "tools/w3text/input_files.h"
#include "tools/w3text/messages.h"

namespace {

layout::TextConversion triggersToText(const FileKind&, BinaryStreams binaries, FILE* text,
                                      const std::string& binaryName,
                                      const layout::FileContext&) {
  // A missing companion is passed as nullptr, which converts as a trigger file without custom
  // texts.
  FILE* wct = binaries.size() > 1 ? binaries[1] : nullptr;
  // Warnings are handed to addConversionWarning rather than printed here, so the caller decides
  // where they go.
  EditorTriggersSummary summary =
      editorTriggersToText(binaries[0], wct, text, binaryName, triggerDataOption(),
                           [](const std::string& warning) { addConversionWarning(warning); });
  layout::TextConversion conversion;
  conversion.description = summary.description;
  // An inferred count of 1 adds ", 1 parameter count inferred" and 2 adds ", 2 parameter counts
  // inferred", as in the check line of the trigger tests.
  if (summary.inferred > 0) {
    conversion.description += formatMessage(", %d parameter count%s inferred", summary.inferred,
                                            summary.inferred == 1 ? "" : "s");
  }
  // Both trailing byte counts of the pair are summed into the one count the layout reports.
  conversion.tailBytes = summary.tailBytes + summary.customTailBytes;
  return conversion;
}

void textToTriggers(const FileKind&, FILE* text, BinaryStreams binaries) {
  FILE* wct = binaries.size() > 1 ? binaries[1] : nullptr;
  textToEditorTriggers(text, binaries[0], wct, triggerDataOption());
}

// The custom text file's differences are told by offset alone.
std::string triggersFieldAt(const FileKind&, BinaryStreams binaries, int part, int,
                            int64_t offset) {
  // Only part 0, the trigger file, can name a field; any other part gives "".
  if (part != 0) return "";
  return editorTriggersFieldAt(binaries[0], offset, triggerDataOption());
}

}  // namespace

FileKind triggerKind() {
  FileKind kind;
  kind.section = "Triggers";
  kind.binaryName = "war3map.wtg";
  kind.textName = "Triggers.txt";
  kind.companionName = "war3map.wct";
  // With this set, a war3map.wtg with no war3map.wct beside it still converts.
  kind.companionOptional = true;
  kind.toText = triggersToText;
  kind.toBinary = textToTriggers;
  kind.fieldAt = triggersFieldAt;
  return kind;
}

TriggerData& triggerDataOption() {
  // This function-local static is made on first use and shared by every conversion of the run.
  static TriggerData data;
  return data;
}

bool loadTriggerDataFiles(const std::vector<std::string>& paths) {
  bool good = true;
  for (const std::string& path : paths) {
    std::string text;
    // A file that cannot be read is reported and skipped, and the remaining files are still
    // loaded.
    if (int error = readWholeFile(path, &text)) {
      printMessage(path, systemProblem("cannot read the trigger data file", error));
      good = false;
      continue;
    }
    // Every problem line of a file is reported, not just the first one, as bad.txt's three
    // messages in the tests show.
    for (const TriggerDataProblem& problem : triggerDataOption().addFileText(text)) {
      printMessage(path, formatMessage("line %d: %s", problem.line, problem.message.c_str()));
      good = false;
    }
  }
  return good;
}
