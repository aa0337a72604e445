/*
 * Helpers over the layout tables: a record's tag, the text of a walk's record path, a layout's
 * root choice entry, and the length of a nullptr-ended name list.
 */
#include "framework/layout.h"

namespace layout {

const char* Record::tag() const {
  for (int i = 0; i < count; ++i) {
    if (entries[i].kind == EntryKind::kLine) return entries[i].name;
  }
  // A record with no Line entry has the empty tag.
  return "";
}

std::string RecordPath::text() const {
  std::string text;
  for (const Step& step : steps_) {
    if (!text.empty()) text += ", ";
    text += step.record;
    // Groups enter with index 0, so they print as their name alone ("extra"), while list records
    // carry their number ("item 1").
    if (step.index > 0) text += " " + std::to_string(step.index);
  }
  return text;
}

const Entry* choiceOf(const Layout& layout) {
  const Record& root = *layout.root;
  for (int i = 0; i < root.count; ++i) {
    if (root.entries[i].kind == EntryKind::kChoice) return &root.entries[i];
  }
  return nullptr;
}

int nameCount(const char* const* names) {
  int count = 0;
  while (names[count]) ++count;
  return count;
}

}  // namespace layout
