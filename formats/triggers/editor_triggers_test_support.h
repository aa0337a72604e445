// Fixtures of the w3text trigger tests: builders of trigger file records of
// every version, and both converters run in this process on streams.
#ifndef FORMATS_TRIGGERS_EDITOR_TRIGGERS_TEST_SUPPORT_H_
#define FORMATS_TRIGGERS_EDITOR_TRIGGERS_TEST_SUPPORT_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "formats/triggers/editor_triggers_to_text.h"
#include "formats/triggers/text_to_editor_triggers.h"
#include "framework/conversion_failure.h"
#include "tests/support.h"

namespace editor_triggers_test {

// A parameter without a call: kind, value, has call 0, has array index
// (the index parameter follows when it is not 0).
inline std::string param(int kind, const std::string& value, int arrayIndex = 0,
                         const std::string& index = "") {
  return Bytes().i32(kind).str(value).i32(0).i32(arrayIndex).raw(index);
}

// A parameter of kind 2 calling name (call kind 3) with args; format 7
// stores the call's ECA count (0) after them.
inline std::string callParam(bool format7, const std::string& name,
                             const std::vector<std::string>& args, int callKind = 3) {
  Bytes b;
  b.i32(2).str(name).i32(1).i32(callKind).str(name).i32(1);
  for (const std::string& arg : args) b.raw(arg);
  if (format7) b.i32(0);
  return b.i32(0);
}

// An ECA; branch is stored only for nested ECAs, children only in format 7.
inline std::string eca(bool format7, int kind, std::optional<int> branch, const std::string& name,
                       const std::vector<std::string>& params,
                       const std::vector<std::string>& children = {}) {
  Bytes b;
  b.i32(kind);
  if (branch) b.i32(*branch);
  b.str(name).i32(1);
  for (const std::string& p : params) b.raw(p);
  if (format7) {
    b.i32(static_cast<int32_t>(children.size()));
    for (const std::string& child : children) b.raw(child);
  }
  return b;
}

inline std::string ecaList(const std::vector<std::string>& ecas) {
  Bytes b;
  b.i32(static_cast<int32_t>(ecas.size()));
  for (const std::string& e : ecas) b.raw(e);
  return b;
}

// A custom text: its length and bytes.
inline std::string text(const std::string& bytes) {
  return Bytes().i32(static_cast<int32_t>(bytes.size())).raw(bytes);
}
// A text with its zero byte counted, as the editors write them.
inline std::string zeroText(const std::string& value) { return text(value + std::string(1, '\0')); }

// A classic trigger file of version 4 or 7 holding no categories or
// variables and the triggers given whole.
inline std::string classicFile(int version, const std::vector<std::string>& triggers) {
  Bytes b;
  b.raw("WTG!").i32(version).i32(0).i32(version == 7 ? 2 : 1).i32(0);
  b.i32(static_cast<int32_t>(triggers.size()));
  for (const std::string& t : triggers) b.raw(t);
  return b;
}

// A classic GUI trigger "T" (in category 0) with ecas.
inline std::string classicTrigger(int version, const std::string& name,
                                  const std::vector<std::string>& ecas, int custom = 0) {
  Bytes b;
  b.str(name).str("");
  if (version == 7) b.i32(0);
  b.i32(1).i32(custom).i32(0).i32(0).i32(0).raw(ecaList(ecas));
  return b;
}

struct TextRun {
  std::string text;
  std::string error;
  std::vector<std::string> warnings;
  EditorTriggersSummary summary;
};

// editorTriggersToText on the bytes; no custom text file when wct is
// nullopt.
inline TextRun toText(const std::string& wtg, const std::optional<std::string>& wct,
                      const TriggerData& data = TriggerData()) {
  FILE* wtgStream = streamWith(wtg);
  FILE* wctStream = wct ? streamWith(*wct) : nullptr;
  FILE* textStream = streamWith("");
  TextRun run;
  try {
    run.summary = editorTriggersToText(
        wtgStream, wctStream, textStream, "war3map.wtg", data,
        [&run](const std::string& warning) { run.warnings.push_back(warning); });
    run.text = streamContents(textStream);
  } catch (const ConversionFailure& failure) {
    run.error = failure.what();
  }
  std::fclose(wtgStream);
  if (wctStream) std::fclose(wctStream);
  std::fclose(textStream);
  return run;
}

struct FileRun {
  std::string wtg;
  std::optional<std::string> wct;  // nullopt: the text has no custom text file
  std::string error;
};

// textToEditorTriggers on text (given with "\n" line ends or as on disk).
inline FileRun toFiles(const std::string& text, const TriggerData& data = TriggerData()) {
  FILE* textStream = streamWith(text.find('\r') == std::string::npos ? dos(text) : text);
  FILE* wtgStream = streamWith("");
  FILE* wctStream = streamWith("");
  FileRun run;
  try {
    bool wroteWct = textToEditorTriggers(textStream, wtgStream, wctStream, data);
    run.wtg = streamContents(wtgStream);
    if (wroteWct) run.wct = streamContents(wctStream);
  } catch (const ConversionFailure& failure) {
    run.error = failure.what();
  }
  std::fclose(textStream);
  std::fclose(wtgStream);
  std::fclose(wctStream);
  return run;
}

// The frame around the lines of a text: header, .section and .version, and
// the end. body starts with the line after .version and ends with the blank
// line before .endSection.
inline std::string frame(const std::string& version, const std::string& body) {
  return "//\n// Warcraft 3 Triggers File\n//\n\n.section Triggers (war3map.wtg)\n.version " +
         version + "\n" + body + ".endSection Triggers (war3map.wtg)\n\n";
}

}  // namespace editor_triggers_test

#endif  // FORMATS_TRIGGERS_EDITOR_TRIGGERS_TEST_SUPPORT_H_
