// The imports file of every editor through its editor text and back.
#include "formats/imports/imports_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

const std::string kHeader = "//\n// Warcraft 3 Imports File\n//\n\n.section Imports (war3map.imp)\n";
const std::string kEnd = "\n.endSection Imports (war3map.imp)\n\n";

// Backslashes in paths are written as they are, as the editor shows them.
TEST(ImportsLayout, VersionOneEntriesHoldAPathKindAndAPath) {
  // Version 1 and a count of 4, then for each entry a kind byte and a path ended by a zero byte;
  // the last entry, kind 0 with an empty path, must still come back as a line of its own.
  std::string file = Bytes()
                         .i32(1).i32(4)
                         .u8(10).str("war3mapImported\\Footman.mdx")
                         .u8(13).str("ReplaceableTextures\\CommandButtons\\BTNFootman.blp")
                         .u8(8).str("sad.wav").u8(0).str("");
  // The expected text goes through dos, the form layoutToText writes, and the same form is fed
  // back to textToLayout.
  std::string text = dos(kHeader +
      ".version 1\n"
      "\n"
      ".imports\n"
      "  .import 10 \"war3mapImported\\Footman.mdx\"\n"
      "  .import 13 \"ReplaceableTextures\\CommandButtons\\BTNFootman.blp\"\n"
      "  .import 8 \"sad.wav\"\n"
      "  .import 0 \"\"\n"
      ".endImports\n" +
      kEnd);
  LayoutRun toText = layoutToText(kImportsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, text);
  LayoutRun back = textToLayout(kImportsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  // The round trip must give back every byte, since the kind bytes are kept as they are.
  EXPECT_EQ(back.output, file);
}

// Reign of Chaos files of version 0 have no byte before the path: read with
// one, "10 - Amber.mp3" would lose its first character.
TEST(ImportsLayout, VersionZeroEntriesAreThePathAlone) {
  // Version 0 with a count of 3: strings only, because hasPathKind is false below version 1.
  std::string file = Bytes().i32(0).i32(3).str("10 - Amber.mp3").str("sad.wav").str("");
  std::string text = dos(kHeader +
      ".version 0\n"
      "\n"
      ".imports\n"
      "  .import \"10 - Amber.mp3\"\n"
      "  .import \"sad.wav\"\n"
      "  .import \"\"\n"
      ".endImports\n" +
      kEnd);
  LayoutRun toText = layoutToText(kImportsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, text);
  LayoutRun back = textToLayout(kImportsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// A path holding a double quote or a line break takes the escaped form, in
// which a backslash is doubled; every other path keeps its backslashes.
TEST(ImportsLayout, PathsWithQuotesAndLineBreaksComeBackExactly) {
  // Each case pairs the path bytes with the exact text line expected. The third case has no quote
  // or break, so it keeps the plain form even with a backslash right before the closing quote. In
  // the fourth, the path itself starts with e.
  struct Case {
    std::string path;
    const char* line;
  } cases[] = {
      {"war3mapImported\\say \"hi\".wav", "  .import 13 e\"war3mapImported\\\\say \\\"hi\\\".wav\"\n"},
      {"two\r\nlines\\", "  .import 13 e\"two\\r\\nlines\\\\\"\n"},
      {"a\\\\b\\", "  .import 13 \"a\\\\b\\\"\n"},
      {"e\"", "  .import 13 e\"e\\\"\"\n"},
  };
  for (const Case& c : cases) {
    std::string file = Bytes().i32(1).i32(1).u8(13).str(c.path);
    LayoutRun toText = layoutToText(kImportsLayout, file);
    ASSERT_FALSE(toText.failed) << toText.error;
    // Only the import line is checked, and it is looked for in dos form to match the writer's line
    // endings.
    EXPECT_NE(toText.output.find(dos(c.line)), std::string::npos) << toText.output;
    LayoutRun back = textToLayout(kImportsLayout, toText.output);
    ASSERT_FALSE(back.failed) << back.error;
    EXPECT_EQ(back.output, file) << c.line;
  }
}

TEST(ImportsLayout, BytesAfterTheLastEntryAreCarried) {
  // The count is 1, so the 0x00 and 0xff after the single entry belong to no entry and have to be
  // carried as a tail.
  std::string file = Bytes().i32(1).i32(1).u8(5).str("a.mdx").u8(0).u8(0xff);
  LayoutRun toText = layoutToText(kImportsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.tailBytes, 2);
  // The tail is written in hex, two digits a byte, between the closed list and the section end.
  EXPECT_NE(toText.output.find(dos(".endImports\n\n.tail 00ff\n\n.endSection")), std::string::npos)
      << toText.output;
  EXPECT_EQ(textToLayout(kImportsLayout, toText.output).output, file);
}

// Each message gives the offset in decimal and hex, the field's path, and the layout and version
// read so far; on failure no text comes out.
TEST(ImportsLayout, FilesThatFitNoLayoutNameTheFieldOffsetAndVersion) {
  struct Case {
    // Second case: 4 bytes of version and 4 of count, then two entries of a kind byte, 5
    // characters and a zero, give 8 + 2 × 7 = 22, where the third kind byte should start.
    std::string file;
    const char* message;
  } cases[] = {
      {Bytes().i32(2).i32(0),
       "offset 0 (0x0): version: 2 is not one the editors wrote (0 or 1) (Imports version 2)"},
      // A count larger than the entries that follow, as in a damaged map.
      {Bytes().i32(1).i32(3).u8(10).str("a.mdx").u8(10).str("b.mdx"),
       "offset 22 (0x16): import 3: path kind: the file ends inside this field "
       "(Imports version 1)"},
      {Bytes().i32(0).i32(1).raw("sad.wav"),
       "offset 8 (0x8): import 1: path: the file ends inside this string (no zero byte ends it) "
       "(Imports version 0)"},
      {Bytes().i32(1),
       "offset 4 (0x4): the count of imports: the file ends inside the count of this list "
       "(Imports version 1)"},
  };
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kImportsLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.output, "");
  }
}

TEST(ImportsLayout, TextsThatDoNotFitNameTheLineAndTheField) {
  const std::string end = ".endImports\n.endSection Imports\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {kHeader + ".version 2\n.imports\n" + end,
       "line 6: version: 2 is not one the editors wrote (0 or 1)\n  .version 2"},
      // A version 1 line in a version 0 text.
      {kHeader + ".version 0\n.imports\n  .import 10 \"a.mdx\"\n" + end,
       "line 8: import 1: path: a string must start with a double quote\n"
       "    .import 10 \"a.mdx\""},
      {kHeader + ".version 1\n.imports\n  .import \"a.mdx\"\n" + end,
       "line 8: import 1: path kind: \"a.mdx\" is not a whole number from 0 to 255\n"
       "    .import \"a.mdx\""},
      {kHeader + ".version 1\n.imports\n  .import 256 \"a.mdx\"\n" + end,
       "line 8: import 1: path kind: 256 is not a whole number from 0 to 255\n"
       "    .import 256 \"a.mdx\""},
      {kHeader + ".version 1\n.imports\n  .import 10 \"a.mdx\n" + end,
       "line 8: import 1: path: the string has no closing double quote\n"
       "    .import 10 \"a.mdx"},
      {kHeader + ".version 1\n.imports\n  .import 10 a.mdx\n" + end,
       "line 8: import 1: path: a string must start with a double quote\n"
       "    .import 10 a.mdx"},
  };
  // The version alone decides whether a kind number comes first: version 0 reads 10 where the path
  // should be, and version 1 reads the quoted path where the byte should be.
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kImportsLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
