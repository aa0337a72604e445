// war3map.wtg of every editor version, with the war3map.wct beside it, into
// one text (doc/triggers.md): w3text's trigger converter. The classic
// triggers2txt (triggers_to_text.h) reads versions 4 and 7 only and stays as
// it is.
//
// The trigger file never stores how many parameters follow a function's
// name; the count comes from the TriggerData by the kind of the ECA or call
// that names the function. A function it does not know gets the count with
// which the rest of the file reads exactly to its end: the converter walks
// the file once without output, and at an unknown (kind, name) tries the
// counts 0 to kMaxInferredCount in turn, going on with the walk and going
// back to the last guess whenever the walk fails (strict checks of the
// fields make a wrong guess fail soon). A guess holds for every later use of
// the same kind and name; further unknown functions met on the way are
// guessed the same way. The second walk writes the text, with a ".function"
// line for every function the file uses whose count the built-in table
// lacks or gives otherwise, and the custom text file read alongside.
//
// Only a trigger record's description and names are held at a time, and the
// recursion follows the nesting of ECAs and parameters, which is bounded by
// kMaxNesting (trigger_nesting.h).
#ifndef FORMATS_TRIGGERS_EDITOR_TRIGGERS_TO_TEXT_H_
#define FORMATS_TRIGGERS_EDITOR_TRIGGERS_TO_TEXT_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "formats/triggers/trigger_data.h"

// The highest parameter count tried for a function no table knows.
constexpr int32_t kMaxInferredCount = 30;

struct EditorTriggersSummary {
  // "Triggers version 7, custom text version 1"
  std::string description;
  // Bytes after the trigger file's last record and the custom text file's
  // last text.
  int64_t tailBytes = 0;
  int64_t customTailBytes = 0;
  // The counts that were inferred.
  int inferred = 0;
};

// wct may be nullptr (no custom text file). The files are opened "rb" and
// seekable, the text "w"; none is owned. binaryName is written on the
// .section line. Each inferred count is handed to warn as it is settled:
// "offset 2306: the action MyFunc is unknown; it takes 3 parameters, the
// count with which the file reads exactly to its end". Throws
// ConversionFailure: "offset N (0xN): <record>: <problem>" for the trigger
// file, "war3map.wct: offset N (0xN): ..." for the custom text file.
EditorTriggersSummary editorTriggersToText(FILE* wtg, FILE* wct, FILE* text,
                                           const std::string& binaryName,
                                           const TriggerData& data,
                                           const std::function<void(const std::string&)>& warn);

// The record and field that hold the byte at offset of the trigger file wtg
// ("trigger 3 \"Init\": parameter value"), or "" when the file does not
// read, or the offset lies in the identifier WTG! or past the last record.
std::string editorTriggersFieldAt(FILE* wtg, int64_t offset, const TriggerData& data);

#endif  // FORMATS_TRIGGERS_EDITOR_TRIGGERS_TO_TEXT_H_
