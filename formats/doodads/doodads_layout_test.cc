// The doodads file of every editor through its editor text and back.
#include "formats/doodads/doodads_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// One tree of the version-8 record, before its item sets.
Bytes tree8(const char (&type)[5], bool skin) {
  // Builds variation 1, loc 1.5 -2048.25 0, angle 0.5, scales 1 0.75 2, an optional skin, flags 2,
  // life 100 and table -1; callers append the item sets and the id.
  Bytes b;
  b.id(type).i32(1).f32(1.5f).f32(-2048.25f).f32(0).f32(0.5f).f32(1).f32(0.75f).f32(2);
  if (skin) b.id(type);
  b.u8(2).u8(100).i32(-1);
  return b;
}

const std::string kHeader = "//\n// Warcraft 3 Doodads File\n//\n\n.section Doodads (war3map.doo)\n";

TEST(DoodadsLayout, FrozenThroneTreesWithItemSetsAndSpecialDoodads) {
  // Two trees: the first has one item set of two items and id 5, the second has zero item sets and
  // id 6. Then comes special doodads version 0 with one special doodad at tile 64 -128.
  std::string file = Bytes()
                         .raw("W3do").i32(8).i32(11).i32(2)
                         .raw(tree8("LTlt", false)).i32(1).i32(2).id("ratc").i32(60)
                         .id("ckng").i32(40).i32(5)
                         .raw(tree8("ATtr", false)).i32(0).i32(6)
                         .i32(0).i32(1).id("D000").i32(0).i32(64).i32(-128);
  std::string text = dos(kHeader +
      ".version 8 subversion 11 skins no\n"
      "\n"
      ".trees\n"
      "  .tree LTlt variation 1 loc 1.500000 -2048.250000 0.000000 angle 0.500000 "
      "scale 1.000000 0.750000 2.000000 flags 2 life 100 table -1 id 5\n"
      "    .itemSet\n"
      "      .item ratc chance 60\n"
      "      .item ckng chance 40\n"
      "  .tree ATtr variation 1 loc 1.500000 -2048.250000 0.000000 angle 0.500000 "
      "scale 1.000000 0.750000 2.000000 flags 2 life 100 table -1 id 6\n"
      ".endTrees\n"
      "\n"
      ".specialDoodads version 0\n"
      "  .special D000 variation 0 loc 64 -128\n"
      ".endSpecialDoodads\n"
      "\n"
      ".endSection Doodads (war3map.doo)\n\n");
  // Reading must give exactly the expected text, and writing that text must give back the same
  // bytes.
  LayoutRun toText = layoutToText(kDoodadsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, text);
  LayoutRun back = textToLayout(kDoodadsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

TEST(DoodadsLayout, ReignOfChaosTreesHaveNoItems) {
  // Version 7 trees end at life then id, with no table or item sets; life 255 is the top of the
  // byte range.
  std::string file = Bytes()
                         .raw("W3do").i32(7).i32(9).i32(1)
                         .id("LTlt").i32(0).f32(0).f32(0).f32(0).f32(0).f32(1).f32(1).f32(1)
                         .u8(2).u8(255).i32(7)
                         .i32(0).i32(0);
  LayoutRun toText = layoutToText(kDoodadsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  // Only the tree line is searched for, so the rest of the output is not pinned here.
  EXPECT_NE(toText.output.find(dos(
                "  .tree LTlt variation 0 loc 0.000000 0.000000 0.000000 angle 0.000000 "
                "scale 1.000000 1.000000 1.000000 flags 2 life 255 id 7\n")),
            std::string::npos)
      << toText.output;
  LayoutRun back = textToLayout(kDoodadsLayout, toText.output);
  EXPECT_EQ(back.output, file) << back.error;
}

// Maps of game 1.32 and later hold a skin identifier after the scale. The
// map info says so; without it the byte after the first scale tells, and a
// guess that does not read the file exactly to its end is taken back.
TEST(DoodadsLayout, TheSkinIdentifierIsChosenSoThatTheFileReadsToItsEnd) {
  // The two files differ only in the four skin bytes after the scales.
  std::string withSkin = Bytes()
                             .raw("W3do").i32(8).i32(11).i32(1)
                             .raw(tree8("LTlt", true)).i32(0).i32(3)
                             .i32(0).i32(0);
  std::string withoutSkin = Bytes()
                                .raw("W3do").i32(8).i32(11).i32(1)
                                .raw(tree8("LTlt", false)).i32(0).i32(3)
                                .i32(0).i32(0);
  // A gameVersion of -1 supplies no map info, so the bytes alone decide the choice.
  struct Case {
    const std::string* file;
    int gameVersion;
    int choice;
  } cases[] = {
      {&withSkin, 132, 1},     // the map info says so
      {&withSkin, -1, 1},      // the byte after the scale is 'L'
      {&withSkin, 131, 1},     // the map info is wrong: the file does not read without
      {&withoutSkin, 136, 0},  // nor with
      {&withoutSkin, -1, 0},
  };
  for (const Case& c : cases) {
    LayoutRun toText = layoutToText(kDoodadsLayout, *c.file, c.gameVersion);
    ASSERT_FALSE(toText.failed) << toText.error;
    EXPECT_EQ(toText.choice, c.choice) << c.gameVersion;
    // Zero tail bytes show that the chosen reading consumed the file to its very end.
    EXPECT_EQ(toText.tailBytes, 0);
    EXPECT_NE(toText.output.find(c.choice ? "skins yes" : "skins no"), std::string::npos);
    // Whatever the choice, the text written back must reproduce the original bytes.
    EXPECT_EQ(textToLayout(kDoodadsLayout, toText.output).output, *c.file) << c.gameVersion;
  }
}

TEST(DoodadsLayout, FilesThatFitNoLayoutNameTheFieldOffsetAndVersion) {
  // Offsets count from the magic. Version sits at 4 and the tree count at 12. For the truncated
  // file, 16 header bytes plus 4 for the type, 4 for variation and 4 for the first loc value put
  // loc value 2 at offset 28, where the file ends.
  struct Case {
    std::string file;
    const char* message;
  } cases[] = {
      {Bytes().raw("W3do").i32(9).i32(11).i32(0),
       "offset 4 (0x4): version: 9 is not one the editors wrote (7 or 8) "
       "(Doodads version 9, skins no)"},
      {Bytes().raw("W3du").i32(8),
       "offset 0 (0x0): the file does not start with W3do but with W3du (Doodads)"},
      {Bytes().raw("W3do").i32(8).i32(11).i32(1).id("LTlt").i32(0).f32(0),
       "offset 28 (0x1c): tree 1: loc, value 2: the file ends inside this field "
       "(Doodads version 8, subversion 11, skins no)"},
      {Bytes().raw("W3do").i32(8).i32(11).i32(-1),
       "offset 12 (0xc): the count of trees: the count -1 is negative "
       "(Doodads version 8, subversion 11, skins no)"},
  };
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kDoodadsLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.output, "");
  }
}

// A tree's item sets wait in memory for its creation number, which follows
// them in the file; a tree holding more than any map does (or a file read
// with the wrong layout choice) stops at a bound instead of taking memory
// without end: many item sets, or one set of many items, which stops in the
// middle of the set rather than after it.
TEST(DoodadsLayout, ATreeHoldsABoundedTextOfItemSets) {
  // Item sets start at offset 62: a 16-byte header, a 42-byte tree and a 4-byte set count.
  const int32_t many = 400000;
  Bytes item = Bytes().id("ratc").i32(60);
  std::string items;
  for (int32_t i = 0; i < many; ++i) items += item.bytes();
  struct Case {
    std::string itemSets;
    const char* message;
  };
  // In the first case, 1198438 - 62 = 1198376 bytes, or 299594 empty four-byte sets, are read
  // before the bound. In the second, items start at 66, and (1198442 - 66) / 8 = 149797 items are
  // read. Either way the limit stops reading before the whole input is consumed.
  const Case cases[] = {
      {Bytes().i32(many).raw(std::string(static_cast<std::size_t>(many) * 4, '\0')).bytes(),
       "offset 1198438 (0x124966): tree 1: the item sets of one tree take more than "
       "4194304 bytes of text (Doodads version 8, subversion 11, skins no)"},
      {Bytes().i32(1).i32(many).raw(items).bytes(),
       "offset 1198442 (0x12496a): tree 1, item set 1: the items of one tree take more than "
       "4194304 bytes of text (Doodads version 8, subversion 11, skins no)"},
  };
  for (const Case& c : cases) {
    // The file holds one tree with the given item sets and id 1, then an empty special doodads
    // part.
    std::string file = Bytes().raw("W3do").i32(8).i32(11).i32(1).raw(tree8("LTlt", false))
                           .raw(c.itemSets).i32(1).i32(0).i32(0).bytes();
    LayoutRun run = layoutToText(kDoodadsLayout, file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

TEST(DoodadsLayout, BytesAfterTheLastFieldAreCarried) {
  // An empty file followed by two extra bytes, which must survive the round trip.
  std::string file = Bytes().raw("W3do").i32(8).i32(11).i32(0).i32(0).i32(0).raw("\xff\x01");
  LayoutRun toText = layoutToText(kDoodadsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.tailBytes, 2);
  // The leftover bytes appear in hex on a .tail line just before .endSection.
  EXPECT_NE(toText.output.find(dos("\n.tail ff01\n\n.endSection")), std::string::npos)
      << toText.output;
  EXPECT_EQ(textToLayout(kDoodadsLayout, toText.output).output, file);
}

// The counts come from the lines: an item or a tree added in the text is
// counted, and the editor's own order of the lines is the file's.
TEST(DoodadsLayout, EditedTextsGiveConsistentFiles) {
  // Reals are written loosely as 0 or 1, the first tree has two item sets (the second one empty),
  // and a comment line is mixed in. The counts in the output must come from the lines alone.
  std::string text = kHeader +
      ".version 8 subversion 11 skins no\n"
      ".trees\n"
      "  .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 100 table 3 id 1\n"
      "    .itemSet\n"
      "      .item ratc chance 60\n"
      "    .itemSet\n"
      "  // a tree added by hand\n"
      "  .tree ATtr variation 0 loc 1 2 3 angle 0 scale 1 1 1 flags 2 life 100 table -1 id 2\n"
      ".endTrees\n"
      ".specialDoodads version 0\n"
      ".endSpecialDoodads\n"
      ".endSection Doodads\n";
  // Expected first tree: table 3, set count 2, one ratc item in the first set, zero items in the
  // second, then id 1.
  std::string tree1 = Bytes().id("LTlt").i32(1).f32(0).f32(0).f32(0).f32(0).f32(1).f32(1)
                          .f32(1).u8(2).u8(100).i32(3)
                          .i32(2).i32(1).id("ratc").i32(60).i32(0).i32(1);
  // A tree with no .itemSet lines gets a set count of 0.
  std::string tree2 = Bytes().id("ATtr").i32(0).f32(1).f32(2).f32(3).f32(0).f32(1).f32(1)
                          .f32(1).u8(2).u8(100).i32(-1).i32(0).i32(2);
  LayoutRun back = textToLayout(kDoodadsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, Bytes().raw("W3do").i32(8).i32(11).i32(2).raw(tree1).raw(tree2)
                             .i32(0).i32(0).bytes());
}

TEST(DoodadsLayout, TextsThatDoNotFitNameTheLineAndTheField) {
  const std::string start = kHeader + ".version 8 subversion 11 skins no\n.trees\n";
  const std::string end = ".endTrees\n.specialDoodads version 0\n.endSpecialDoodads\n"
                          ".endSection Doodads\n";
  const std::string tree =
      "  .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 100 table -1 id 1";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {start + replaced(tree, "angle 0", "angle abc") + "\n" + end,
       "line 8: tree 1: angle: abc is not a real number\n"
       "    .tree LTlt variation 1 loc 0 0 0 angle abc scale 1 1 1 flags 2 life 100 table -1 id 1"},
      {start + replaced(tree, "life 100", "life 300") + "\n" + end,
       "line 8: tree 1: life: 300 is not a whole number from 0 to 255\n"
       "    .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 300 table -1 id 1"},
      {start + replaced(tree, " id 1", "") + "\n" + end,
       "line 8: tree 1: id: the line ends where id was expected\n"
       "    .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 100 table -1"},
      {start + tree + " extra\n" + end,
       "line 8: tree 1: unexpected extra after the last value of the line\n"
       "    .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 100 table -1 id 1 "
       "extra"},
      {start + tree + "\n  .item ratc chance 1\n" + end,
       "line 9: expected .tree or .endTrees here\n    .item ratc chance 1"},
      {start + tree + "\n",
       "line 8: the text ends before .endTrees\n"
       "    .tree LTlt variation 1 loc 0 0 0 angle 0 scale 1 1 1 flags 2 life 100 table -1 id 1"},
  };
  // Each message names the line and the field, then repeats the offending line indented by four
  // spaces.
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kDoodadsLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
