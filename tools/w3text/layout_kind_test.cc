#include "tools/w3text/layout_kind.h"

#include <vector>

#include <gtest/gtest.h>

#include "formats/doodads/doodads_layout.h"
#include "tools/w3text/w3text_test_support.h"

namespace {

// The field at an offset, as check names it where a file first differs.
TEST(LayoutKind, TheFieldAtAnOffset) {
  FileKind kind = layoutKind(kDoodadsLayout);
  struct Case {
    std::string file;
    int64_t offset;
    std::string field;
  } cases[] = {
      {doodadsFile(), 3, "the file ID"},
      {doodadsFile(), 4, "version"},
      {doodadsFile(), 12, "the count of trees"},
      {doodadsFile(), 65, "tree 1: id"},
      {doodadsFile() + "tail", 75, "the bytes after the last field (byte 2 of them)"},
      // The walk stops where the file ends; nothing past it has a field.
      {doodadsFile().substr(0, 30), 28, "tree 1: loc, value 2"},
      {doodadsFile().substr(0, 30), 40, ""},
  };
  for (const Case& c : cases) {
    FILE* file = streamWith(c.file);
    std::vector<FILE*> streams{file};
    EXPECT_EQ(kind.fieldAt(kind, streams, 0, 0, c.offset), c.field) << c.offset;
    std::fclose(file);
  }
}

}  // namespace
