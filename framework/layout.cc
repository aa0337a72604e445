#include "framework/layout.h"

namespace layout {

const char* Record::tag() const {
  for (int i = 0; i < count; ++i) {
    if (entries[i].kind == EntryKind::kLine) return entries[i].name;
  }
  return "";
}

}  // namespace layout
