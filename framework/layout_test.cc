// The reader and writer of described layouts, on a small layout that uses
// every kind of entry. The file kinds have their own tests beside their
// layouts.
#include "framework/layout.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "framework/layout_conversion.h"
#include "framework/layout_to_text.h"
#include "tests/support.h"

namespace {

using namespace layout;

// Slot indexes into Slots. The conditions below read them, and the entries fill them through into,
// array or choice.
enum Slot { kVersion, kKind, kColumns, kWide };

// Both name lists end with nullptr, as nameCount and the enumeration and choice entries require.
constexpr const char* kShapes[] = {"round", "square", nullptr};
constexpr const char* kNoYes[] = {"no", "yes", nullptr};

// Used as the version's accepting test. A version of 3 fails with "(1 or 2)" in the message.
constexpr bool knownVersion(const Slots& s) { return s[kVersion] == 1 || s[kVersion] == 2; }
constexpr bool version2(const Slots& s) { return s[kVersion] >= 2; }
constexpr bool kind0(const Slots& s) { return s[kKind] == 0; }
constexpr bool kind1(const Slots& s) { return s[kKind] == 1; }
// The choice entry sets this slot from the value passed to convert, not from a file byte.
constexpr bool wide(const Slots& s) { return s[kWide] == 1; }

// named gives the unlabeled id a name for messages, so a watch at offset 48 reports "part id".
constexpr Entry kPartEntries[] = {line(".part"), id().named("part id"), i32("count")};
constexpr Record kPart{"part", kPartEntries};

// The repeat reads one id per column. Its count comes from the kColumns slot that the table's
// columns array sets.
constexpr Entry kRowEntries[] = {
    line(".row"), i32("chance"), repeat("cells", EntryKind::kId, kColumns)};
constexpr Record kRow{"row", kRowEntries};

// A record with a field after its list: the text puts it on the record's
// line, the file after the parts.
constexpr Entry kItemEntries[] = {
    line(".item"),
    id().named("item id"),
    string("name"),
    real("size"),
    byte("flags"),
    u32("mask").when(version2),
    i32("kind").into(kKind),
    i24("level").when(kind0),
    enumeration("shape", kShapes).when(kind1),
    list(kPart),
    id("tail").when(wide),
    i32("number"),
};
// Exercises holding children back. The parts list is followed by tail and number, so the reader
// prints "number 11" on the .item line before the parts.
constexpr Record kItem{"item", kItemEntries};

// columns is an array whose count goes into kColumns. In kFileBytes it is 2 (values 0 and 2), so
// each row carries two cells.
constexpr Entry kTableEntries[] = {
    line(".table"), string().named("title"), array("columns", EntryKind::kInt32).into(kColumns),
    list(kRow)};
constexpr Record kTable{"table", kTableEntries};

constexpr Entry kExtraEntries[] = {line(".extra"), i32("value")};
constexpr Record kExtra{"extra", kExtraEntries};

// The root. The magic is checked and not printed. The version is stored in kVersion and validated.
// The choice is printed on the .version line. The items list is tagged and spaced. The tables list
// may end the file. The extra group exists only from version 2 on.
constexpr Entry kFileEntries[] = {
    magic("TEST"),
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "1 or 2"),
    choice("wide", kWide, kNoYes),
    list(kItem).opened(".items").closed(".endItems").withSpacing(),
    list(kTable).closed(".endTables").mayEndHere(),
    group(kExtra).when(version2),
};
constexpr Record kFile{"test file", kFileEntries};

// Always prefers the narrow layout, so the choice loop is what finds the wide one.
int preferNarrow(const FileContext&) { return 0; }

const Layout kTestLayout{
    .title = "Test",
    .section = "Test",
    .binaryName = "test.bin",
    .textName = "Test.txt",
    .root = &kFile,
    .preferredChoice = preferNarrow,
};

// Traced: "TEST", version 2, and 2 items. Item 1 is it01, with mask -1, kind 0 and level bytes fe
// ff ff, then 2 parts and number 11. Item 2 has kind 1 and shape 1, no parts and number 12. Then 1
// table: "Creeps" with columns 0 and 2, and 2 rows of two cells each. Then extra -9, and one byte
// ff after the last field.
const std::string kFileBytes =
    Bytes()
        .raw("TEST").i32(2)
        .i32(2)
        .id("it01").str("First \"one\"").f32(0.5f).u8(7).i32(-1).i32(0).raw("\xfe\xff\xff")
        .i32(2).id("pa01").i32(3).id("pa02").i32(4)
        .i32(11)
        .id("it02").str("war3mapImported\\b.mdx").f32(1e-7f).u8(255).i32(16).i32(1).i32(1)
        .i32(0)
        .i32(12)
        .i32(1)
        .str("Creeps").i32(2).i32(0).i32(2)
        .i32(2).i32(50).id("hfoo").raw(std::string(4, '\0')).i32(50).raw(std::string("a b\0", 4)).id("hkni")
        .i32(-9)
        .raw("\xff");

// Shows the items and tables in text: level -2 is the 24-bit sign extension of fe ff ff, and mask
// -1 prints as 4294967295. Four zero bytes appear as <NONE>, and the extra group and the leftover
// byte follow.
const std::string kText = dos(
    "//\n// Warcraft 3 Test File\n//\n\n"
    ".section Test (test.bin)\n"
    ".version 2 wide no\n"
    "\n"
    ".items\n"
    "\n"
    "  .item it01 name e\"First \\\"one\\\"\" size 0.500000 flags 7 mask 4294967295 kind 0 "
    "level -2 number 11\n"
    "    .part pa01 count 3\n"
    "    .part pa02 count 4\n"
    "\n"
    "  .item it02 name \"war3mapImported\\b.mdx\" size 1e-07 flags 255 mask 16 kind 1 "
    "shape square number 12\n"
    "\n"
    ".endItems\n"
    "\n"
    "  .table \"Creeps\" columns 0 2\n"
    "    .row chance 50 cells hfoo <NONE>\n"
    "    .row chance 50 cells a\\x20b hkni\n"
    ".endTables\n"
    "\n"
    ".extra value -9\n"
    "\n"
    ".tail ff\n"
    "\n"
    ".endSection Test (test.bin)\n\n");

// The round trip must give back the file byte for byte, including the trailing ff carried by
// .tail.
TEST(Layout, EveryKindOfEntryThroughTextAndBack) {
  LayoutRun toText = layoutToText(kTestLayout, kFileBytes);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, kText);
  // Exactly the one byte after the extra group.
  EXPECT_EQ(toText.tailBytes, 1);
  LayoutRun back = textToLayout(kTestLayout, kText);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, kFileBytes);
}

// Comments, blank lines and indentation are free; counts come from the
// lines, so records added or removed in the text give a consistent file.
TEST(Layout, EditedTextsCountTheirRecords) {
  // Version 1 has no mask field and no extra group. wide yes adds the tail id. Kind 5 selects
  // neither level nor shape.
  std::string text =
      "// made by hand\n"
      ".section Test\n"
      "\t.version 1 wide yes   // no mask, no extra\n"
      ".items\n"
      ".item it01 name \"A\" size 2 flags 0 kind 5 tail abcd number 1\n"
      "  // a part added\n"
      "        .part pa01 count 1\n"
      ".endItems\n"
      ".endTables\n"
      ".endSection Test\n";
  // No .tail is given, so the file ends right after the table count.
  LayoutRun back = textToLayout(kTestLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  // Expected file: version 1, then the item count 1 counted from the one .item line, and the part
  // count 1 from its one .part line. Then the tail id "abcd" before number 1, and a table count of
  // 0 from the empty tables list.
  EXPECT_EQ(back.output, Bytes()
                             .raw("TEST").i32(1)
                             .i32(1).id("it01").str("A").f32(2).u8(0).i32(5)
                             .i32(1).id("pa01").i32(1).id("abcd").i32(1)
                             .i32(0)
                             .bytes());
}

// A file may end where a list marked so would start (protected maps cut
// their files there); the text says so and keeps the leftover bytes.
TEST(Layout, AFileThatEndsWhereItMayRoundTrips) {
  // Zero, one and two leftover bytes: all fewer than the four a list count needs, so each one
  // truncates.
  for (const std::string& end : {std::string(), std::string("\xff"), std::string("\xff\0", 2)}) {
    // Version 1 with no items, so the tables count is the next thing read and the only place the
    // file may end.
    std::string file = Bytes().raw("TEST").i32(1).i32(0).raw(end);
    LayoutRun toText = layoutToText(kTestLayout, file);
    ASSERT_FALSE(toText.failed) << toText.error;
    EXPECT_NE(toText.output.find(dos(".endItems\n\n.truncated\n")), std::string::npos)
        << toText.output;
    // The bytes short of a count become the tail, so a cut file still rebuilds exactly.
    EXPECT_EQ(toText.tailBytes, static_cast<int64_t>(end.size()));
    LayoutRun back = textToLayout(kTestLayout, toText.output);
    ASSERT_FALSE(back.failed) << back.error;
    EXPECT_EQ(back.output, file);
  }
}

TEST(Layout, TheChoiceThatReadsTheFileExactlyIsTaken) {
  // Kind 9 selects neither level nor shape, the item has no parts, number is 3, and the file ends
  // with a table count of 0.
  std::string narrow = Bytes().raw("TEST").i32(1).i32(1).id("it01").str("").f32(0).u8(0)
                           .i32(9).i32(0).i32(3).i32(0);
  // The same file with a four-byte tail id before number. Read narrow, "wide" would be taken as
  // the number and the rest would not fit.
  std::string wideFile = Bytes().raw("TEST").i32(1).i32(1).id("it01").str("").f32(0).u8(0)
                             .i32(9).i32(0).id("wide").i32(3).i32(0);
  LayoutRun first = layoutToText(kTestLayout, narrow);
  LayoutRun second = layoutToText(kTestLayout, wideFile);
  ASSERT_FALSE(first.failed || second.failed) << first.error << second.error;
  // The preferred choice 0 reads the narrow file exactly, so no other choice is tried.
  EXPECT_EQ(first.choice, 0);
  // Choice 0 does not read the wide file exactly, so the loop tries 1, which reads it to the end.
  EXPECT_EQ(second.choice, 1);
  EXPECT_EQ(second.tailBytes, 0);
  EXPECT_EQ(textToLayout(kTestLayout, second.output).output, wideFile);
}

// Each message gives the offset, the record path, the field, the problem and the header
// description as far as read.
TEST(Layout, FilesThatDoNotFitAreRefusedWithTheOffsetAndTheField) {
  struct Case {
    std::string file;
    const char* message;
  } cases[] = {
      {Bytes().raw("TEST").i32(3),
       "offset 4 (0x4): version: 3 is not one the editors wrote (1 or 2) (Test version 3, "
       "wide no)"},
      {Bytes().raw("TEST").i32(2).i32(1).id("it01").raw("no zero byte"),
       "offset 16 (0x10): item 1: name: the file ends inside this string (no zero byte ends "
       "it) (Test version 2, wide no)"},
      {Bytes().raw("TEST").i32(2).i32(0).i32(1).str("T").i32(-2),
       "offset 18 (0x12): table 1: columns: the count -2 is negative (Test version 2, wide no)"},
      {Bytes().raw("TEST").i32(2).i32(0).i32(0),
       "offset 16 (0x10): extra: value: the file ends inside this field (Test version 2, wide no)"},
  };
  // Every case must fail, and the message must match character for character.
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kTestLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

TEST(Layout, TextsThatDoNotFitAreRefusedWithTheLineAndTheField) {
  // Version 2 needs the mask and the extra group, so these pieces make a valid text around the
  // item line.
  const std::string start = ".section Test\n.version 2 wide no\n.items\n";
  // Taking .extra out of this end gives the line-7 case below.
  const std::string end = ".endItems\n.endTables\n.extra value 0\n.endSection Test\n";
  const std::string item =
      ".item it01 name \"A\" size 1 flags 0 mask 0 kind 1 shape round number 1";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {".section Other\n", "line 1: the section is Other, not Test\n  .section Other"},
      {start + replaced(item, "shape round", "shape oval") + "\n" + end,
       "line 4: item 1: shape: oval is not one of round, square or another number\n"
       "  .item it01 name \"A\" size 1 flags 0 mask 0 kind 1 shape oval number 1"},
      {start + replaced(item, "name \"A\"", "name \"A") + "\n" + end,
       "line 4: item 1: name: the string has no closing double quote\n"
       "  .item it01 name \"A size 1 flags 0 mask 0 kind 1 shape round number 1"},
      {start + replaced(item, "it01", "toolong") + "\n" + end,
       "line 4: item 1: item id: toolong is not an identifier (one to four characters, <NONE> "
       "or \\xHH escapes)\n"
       "  .item toolong name \"A\" size 1 flags 0 mask 0 kind 1 shape round number 1"},
      {start + replaced(item, "mask 0", "mask 4294967296") + "\n" + end,
       "line 4: item 1: mask: 4294967296 is not a whole number from -2147483648 to 4294967295\n"
       "  .item it01 name \"A\" size 1 flags 0 mask 4294967296 kind 1 shape round number 1"},
      {start + item + "\n" + ".endItems\n.endTables\n.endSection Test\n",
       "line 7: extra: expected .extra here, found .endSection\n  .endSection Test"},
      {start + item + "\n" + replaced(end, ".endSection", ".tail 0g\n.endSection"),
       "line 8: 0g is not a run of hexadecimal byte pairs\n  .tail 0g"},
  };
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kTestLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

// check names the field that holds a byte where a round trip differs.
TEST(Layout, AWatchedOffsetIsNamedByItsField) {
  // Offsets: 9 falls in the item count (8 to 11) and 17 in the name (16 to 27). 31 is the last
  // byte of size (28 to 31), 47 the last byte of the parts count (44 to 47), and 48 the first
  // part's id.
  struct Case {
    int64_t offset;
    const char* field;
  } cases[] = {
      {0, "the file ID"},
      {9, "the count of items"},
      {17, "item 1: name"},
      {31, "item 1: size"},
      {47, "item 1: the count of parts"},
      {48, "item 1, part 1: part id"},
      {static_cast<int64_t>(kFileBytes.size()) - 1,
       "the bytes after the last field (byte 1 of them)"},
      {500, ""},
  };
  for (const Case& c : cases) {
    FILE* in = streamWith(kFileBytes);
    FILE* out = std::tmpfile();
    {
      // The converter is scoped so that it is destroyed before the streams are closed.
      LayoutToText converter(kTestLayout, in, out, "test.bin");
      converter.watch(c.offset);
      // watchedField is set as fields are read, and is checked even though this walk leaves a
      // tail.
      converter.convert(0);
      EXPECT_EQ(converter.watchedField(), c.field) << c.offset;
    }
    std::fclose(in);
    std::fclose(out);
  }
}

}  // namespace
