// The placed units file of every editor through its editor text and back.
#include "formats/mapunits/mapunits_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// A unit's type, variation, position, facing and scale (then, with skins,
// the type again as its skin).
Bytes placement(const char (&type)[5], bool skin = false) {
  Bytes b;
  // The floats 64, -128 and 0 are the location and 1.5 the angle; kPlacementLines prints them, and
  // the three scale values of 1, with six decimals.
  b.id(type).i32(0).f32(64).f32(-128).f32(0).f32(1.5f).f32(1).f32(1).f32(1);
  // With skins chosen, the layout reads an identifier right after the scale. Here it repeats the
  // type, so the skin test expects "skin sloc" at the end of the .scale line.
  if (skin) b.id(type);
  return b;
}

// The header and footer the text side writes around the section. Expected texts are written with
// plain \n and passed through dos() before any comparison with the output.
const std::string kHeader = "//\n// Warcraft 3 Map Units File\n//\n\n.section MapUnits (war3mapUnits.doo)\n";
const std::string kFooter = "\n.endSection MapUnits (war3mapUnits.doo)\n\n";
// The .loc and .scale lines that placement() without a skin produces, shared by every unit in
// these tests.
const std::string kPlacementLines =
    "  .loc 64.000000 -128.000000 0.000000 angle 1.500000\n"
    "  .scale 1.000000 1.000000 1.000000\n";

// A round trip: the binary must give exactly the expected text with no bytes left over, and that
// text must give back the identical binary. ASSERT_FALSE stops the check when a run fails, so its
// output is never compared.
void expectBothWays(const std::string& file, const std::string& text) {
  LayoutRun toText = layoutToText(kMapUnitsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, dos(text));
  EXPECT_EQ(toText.tailBytes, 0);
  LayoutRun back = textToLayout(kMapUnitsLayout, dos(text));
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// Version 8, subversion 11, with two units. The first is a hero with dropped-item table 3, one
// item set of two items, two inventory items, two abilities and random kind 0. The second uses
// random kind 2 with a two-unit list.
TEST(MapUnitsLayout, FrozenThroneHeroWithItemsAbilitiesAndARandomUnitList) {
  // Hero bytes, in order: flags 2, player 0, b1 and b2, hp and mana -1, table 3. Then 1 item set
  // of 2 items, gold 12500, acquire -1, level 3, str/agi/int, 2 inventory items, 2 abilities, and
  // kind 0. The level is the three bytes 1,0,0 and the class is 0, followed by color -1, gate -1
  // and creation 4.
  std::string file = Bytes()
                         .raw("W3do").i32(8).i32(11).i32(2)
                         // A hero that drops one of two items and carries two.
                         .raw(placement("Hpal")).u8(2).i32(0).u8(0).u8(0).i32(-1).i32(-1).i32(3)
                         .i32(1).i32(2).id("ratc").i32(60).id("ckng").i32(40)
                         .i32(12500).f32(-1).i32(3).i32(22).i32(13).i32(17)
                         .i32(2).i32(0).id("ratc").i32(5).id("bspd")
                         .i32(2).id("AHhb").i32(0).i32(2).id("AHds").i32(1).i32(1)
                         .i32(0).u8(1).u8(0).u8(0).u8(0)
                         .i32(-1).i32(-1).i32(4)
                         // A random unit from a list of its own.
                         .raw(placement("uDNR")).u8(2).i32(24).u8(0).u8(0).i32(-1).i32(-1).i32(-1)
                         .i32(0)
                         .i32(12500).f32(-2).i32(1).i32(0).i32(0).i32(0)
                         .i32(0)
                         .i32(0)
                         .i32(2).i32(2).id("nwzw").i32(60).id("nfsh").i32(40)
                         .i32(-1).i32(-1).i32(5);
  // The nested lists are printed after all of a unit's own lines and indented further, although
  // the item sets come before .gold in the bytes. withSpacing puts a blank line before each unit
  // and before .endUnits.
  expectBothWays(file, kHeader +
      ".version 8 subversion 11 skins no\n"
      "\n"
      ".units\n"
      "\n"
      "  .unit Hpal variation 0\n" + kPlacementLines +
      "  .flags 2 player 0 b1 0 b2 0 hp -1 mana -1 table 3\n"
      "  .gold 12500 acquire -1.000000\n"
      "  .hero level 3 str 22 agi 13 int 17\n"
      "  .random kind 0 level 1 class 0\n"
      "  .color -1 gate -1 creation 4\n"
      "    .itemSet\n"
      "      .item ratc chance 60\n"
      "      .item ckng chance 40\n"
      "    .inventory slot 0 item ratc\n"
      "    .inventory slot 5 item bspd\n"
      "    .ability AHhb autocast 0 level 2\n"
      "    .ability AHds autocast 1 level 1\n"
      "\n"
      "  .unit uDNR variation 0\n" + kPlacementLines +
      "  .flags 2 player 24 b1 0 b2 0 hp -1 mana -1 table -1\n"
      "  .gold 12500 acquire -2.000000\n"
      "  .hero level 1 str 0 agi 0 int 0\n"
      "  .random kind 2\n"
      "  .color -1 gate -1 creation 5\n"
      "    .randomUnit nwzw chance 60\n"
      "    .randomUnit nfsh chance 40\n"
      "\n"
      ".endUnits\n" + kFooter);
}

// Subversion 9 has neither the dropped-item table nor the hero's
// attributes; the item sets and the hero level are there.
TEST(MapUnitsLayout, ReignOfChaosStartLocationAndRandomGroupUnit) {
  // Subversion 9 bytes. The start location has hp and mana 0, no item sets, level 0 and kind -1,
  // so no random data follows, then color 3. The second unit has b1 7, b2 200, hp 250, one item
  // set of one item, and kind 1 with group 4 and column 2, then gate 9.
  std::string file = Bytes()
                         .raw("W3do").i32(7).i32(9).i32(2)
                         .raw(placement("sloc")).u8(2).i32(0).u8(0).u8(0).i32(0).i32(0)
                         .i32(0)
                         .i32(0).f32(0).i32(0)
                         .i32(0)
                         .i32(0)
                         .i32(-1)
                         .i32(3).i32(-1).i32(0)
                         .raw(placement("uDNR")).u8(0).i32(25).u8(7).u8(200).i32(250).i32(-1)
                         .i32(1).i32(1).id("ratc").i32(100)
                         .i32(0).f32(-1).i32(1)
                         .i32(0)
                         .i32(0)
                         .i32(1).i32(4).i32(2)
                         .i32(-1).i32(9).i32(1);
  // Without the table field the flags line ends at mana, and the hero line holds only the level.
  expectBothWays(file, kHeader +
      ".version 7 subversion 9 skins no\n"
      "\n"
      ".units\n"
      "\n"
      "  .unit sloc variation 0\n" + kPlacementLines +
      "  .flags 2 player 0 b1 0 b2 0 hp 0 mana 0\n"
      "  .gold 0 acquire 0.000000\n"
      "  .hero level 0\n"
      "  .random kind -1\n"
      "  .color 3 gate -1 creation 0\n"
      "\n"
      "  .unit uDNR variation 0\n" + kPlacementLines +
      "  .flags 0 player 25 b1 7 b2 200 hp 250 mana -1\n"
      "  .gold 0 acquire -1.000000\n"
      "  .hero level 1\n"
      "  .random kind 1 group 4 column 2\n"
      "  .color -1 gate 9 creation 1\n"
      "    .itemSet\n"
      "      .item ratc chance 100\n"
      "\n"
      ".endUnits\n" + kFooter);
}

// The Frozen Throne beta's subversion 10 has the hero's attributes but no
// dropped-item table.
TEST(MapUnitsLayout, EachSubversionHasItsOwnFields) {
  // For each subversion: the optional bytes spliced in after mana and after the hero level, and
  // the flags and hero lines they should print as.
  struct Case {
    int subversion;
    std::string tableBytes;
    std::string attributeBytes;
    const char* flagsLine;
    const char* heroLine;
  } cases[] = {
      {9, "", "", "  .flags 2 player 1 b1 0 b2 0 hp -1 mana -1\n", "  .hero level 2\n"},
      {10, "", Bytes().i32(5).i32(6).i32(7),
       "  .flags 2 player 1 b1 0 b2 0 hp -1 mana -1\n", "  .hero level 2 str 5 agi 6 int 7\n"},
      {11, Bytes().i32(8), Bytes().i32(5).i32(6).i32(7),
       "  .flags 2 player 1 b1 0 b2 0 hp -1 mana -1 table 8\n",
       "  .hero level 2 str 5 agi 6 int 7\n"},
  };
  for (const Case& c : cases) {
    // Labels any failure with the subversion of the case being checked.
    SCOPED_TRACE(c.subversion);
    // One unit. After mana come the table bytes (11 only) and an item-set count of 0, then gold 0,
    // acquire -1 and hero level 2. The attribute bytes follow (10 and 11), then no inventory, no
    // abilities, kind -1, and color and gate -1 with creation 1.
    std::string file = Bytes()
                           .raw("W3do").i32(8).i32(c.subversion).i32(1)
                           .raw(placement("Hblm")).u8(2).i32(1).u8(0).u8(0).i32(-1).i32(-1)
                           .raw(c.tableBytes).i32(0)
                           .i32(0).f32(-1).i32(2).raw(c.attributeBytes)
                           .i32(0).i32(0).i32(-1).i32(-1).i32(-1).i32(1);
    expectBothWays(file, kHeader +
        ".version 8 subversion " + std::to_string(c.subversion) + " skins no\n"
        "\n"
        ".units\n"
        "\n"
        "  .unit Hblm variation 0\n" + kPlacementLines + c.flagsLine +
        "  .gold 0 acquire -1.000000\n" + c.heroLine +
        "  .random kind -1\n"
        "  .color -1 gate -1 creation 1\n"
        "\n"
        ".endUnits\n" + kFooter);
  }
}

// Kind 0: a signed three-byte level (-1 any) and an item class; kind 1: a
// group and a column of the map info's random unit tables; kind 2: units
// with chances; any other kind: nothing.
TEST(MapUnitsLayout, RandomDataFollowsItsKind) {
  // Each case's bytes start at the kind. A kind-0 level is three little-endian bytes read as
  // signed: ff ff ff prints as -1 and 2c 01 00 as 300. Kind 2 with a count of 0 prints no
  // .randomUnit line, and kinds -1 and 3 carry no bytes.
  struct Case {
    std::string data;  // the kind and its data
    const char* lines;  // from the .random line to the unit's end
  } cases[] = {
      {Bytes().i32(0).u8(0xff).u8(0xff).u8(0xff).u8(2),
       "  .random kind 0 level -1 class 2\n  .color -1 gate -1 creation 1\n"},
      {Bytes().i32(0).u8(0x2c).u8(0x01).u8(0).u8(5),
       "  .random kind 0 level 300 class 5\n  .color -1 gate -1 creation 1\n"},
      {Bytes().i32(1).i32(0).i32(3),
       "  .random kind 1 group 0 column 3\n  .color -1 gate -1 creation 1\n"},
      {Bytes().i32(2).i32(1).id("hfoo").i32(100),
       "  .random kind 2\n  .color -1 gate -1 creation 1\n    .randomUnit hfoo chance 100\n"},
      {Bytes().i32(2).i32(0), "  .random kind 2\n  .color -1 gate -1 creation 1\n"},
      {Bytes().i32(-1), "  .random kind -1\n  .color -1 gate -1 creation 1\n"},
      {Bytes().i32(3), "  .random kind 3\n  .color -1 gate -1 creation 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A fixed unit with table -1, no item sets, level 1, zero attributes, and no inventory or
    // abilities. c.data is spliced in at the kind, and color, gate and creation follow it.
    std::string file = Bytes()
                           .raw("W3do").i32(8).i32(11).i32(1)
                           .raw(placement("iDNR")).u8(2).i32(15).u8(0).u8(0).i32(-1).i32(-1)
                           .i32(-1).i32(0)
                           .i32(0).f32(-1).i32(1).i32(0).i32(0).i32(0)
                           .i32(0).i32(0)
                           .raw(c.data)
                           .i32(-1).i32(-1).i32(1);
    // The case's lines replace everything from .random to the unit's end, including any
    // .randomUnit lines printed after .color.
    expectBothWays(file, kHeader +
        ".version 8 subversion 11 skins no\n"
        "\n"
        ".units\n"
        "\n"
        "  .unit iDNR variation 0\n" + kPlacementLines +
        "  .flags 2 player 15 b1 0 b2 0 hp -1 mana -1 table -1\n"
        "  .gold 0 acquire -1.000000\n"
        "  .hero level 1 str 0 agi 0 int 0\n" + c.lines +
        "\n"
        ".endUnits\n" + kFooter);
  }
}

// Maps of game 1.32 and later hold a skin identifier after the scale, in
// every subversion. The map info says so; without it the byte after the
// first scale tells, and a guess that does not read the file exactly to its
// end is taken back.
TEST(MapUnitsLayout, TheSkinIdentifierIsChosenSoThatTheFileReadsToItsEnd) {
  // A start location for a given subversion, with or without a skin identifier. The table is added
  // only for 11 and the attributes only from 10, matching hasItemTable and hasHeroAttributes.
  auto startLocation = [](int subversion, bool skin) {
    return Bytes()
        .raw("W3do").i32(8).i32(subversion).i32(1)
        .raw(placement("sloc", skin)).u8(2).i32(0).u8(0).u8(0).i32(0).i32(0)
        .raw(subversion >= 11 ? Bytes().i32(-1).bytes() : "").i32(0)
        .i32(0).f32(0).i32(0).raw(subversion >= 10 ? Bytes().i32(0).i32(0).i32(0).bytes() : "")
        .i32(0).i32(0).i32(0).u8(1).u8(0).u8(0).u8(0).i32(-1).i32(-1).i32(0)
        .bytes();
  };
  // gameVersion is passed to layoutToText as the map info's game version; -1 stands for none
  // given.
  struct Case {
    int subversion;
    bool skin;
    int gameVersion;
  } cases[] = {
      {11, true, 132},   // the map info says so
      {11, true, -1},    // the byte after the scale is 's'
      {11, true, 131},   // the map info is wrong: the file does not read without
      {11, false, 136},  // nor with
      {11, false, -1},
      {9, true, 200},    // start locations of newer editors keep subversion 9
      {9, true, -1},
      {9, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subversion << " " << c.skin << " " << c.gameVersion);
    std::string file = startLocation(c.subversion, c.skin);
    LayoutRun toText = layoutToText(kMapUnitsLayout, file, c.gameVersion);
    ASSERT_FALSE(toText.failed) << toText.error;
    // choice 1 means the skin reading was taken and 0 the one without. Whatever the game version
    // says, the reading that consumes every byte wins, so tailBytes must be 0.
    EXPECT_EQ(toText.choice, c.skin ? 1 : 0);
    EXPECT_EQ(toText.tailBytes, 0);
    EXPECT_NE(toText.output.find(c.skin ? "skins yes" : "skins no"), std::string::npos);
    EXPECT_NE(toText.output.find(dos(c.skin ? "  .scale 1.000000 1.000000 1.000000 skin sloc\n"
                                            : "  .scale 1.000000 1.000000 1.000000\n")),
              std::string::npos)
        << toText.output;
    // The "skins yes/no" in the version line tells the writer whether to expect a skin, so the
    // text alone restores the file.
    EXPECT_EQ(textToLayout(kMapUnitsLayout, toText.output).output, file);
  }
}

// What six decimals cannot hold, identifiers that are not printable and
// bytes after the last unit come back as they were.
TEST(MapUnitsLayout, UncommonValuesComeBackExactly) {
  // The type identifier holds a control byte, a backslash and a zero byte. The location has 0.1
  // and 1e-7, and the angle 4.7123895 needs more than six decimals. One inventory item has an
  // identifier of four zero bytes, and two stray bytes follow the last unit.
  std::string file = Bytes()
                         .raw("W3do").i32(8).i32(11).i32(1)
                         .id("h\x01\\\0").i32(0).f32(0.1f).f32(1e-7f).f32(0).f32(4.7123895f)
                         .f32(1).f32(1).f32(1)
                         .u8(2).i32(0).u8(0).u8(0).i32(-1).i32(-1).i32(-1).i32(0)
                         .i32(0).f32(-1).i32(1).i32(0).i32(0).i32(0)
                         .i32(1).i32(0).raw(std::string(4, '\0'))
                         .i32(0)
                         .i32(0).u8(1).u8(0).u8(0).u8(0)
                         .i32(-1).i32(-1).i32(1)
                         .raw("\xff\x01");
  LayoutRun toText = layoutToText(kMapUnitsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  // The two bytes after the last unit are counted here, printed in hex on a .tail line before
  // .endSection, and written back at the end.
  EXPECT_EQ(toText.tailBytes, 2);
  // Non-printable bytes and backslashes in identifiers are escaped. A float that six decimals
  // would not read back exactly is printed with more digits or an exponent, while 0.1 still prints
  // as 0.100000.
  for (const char* line : {"  .unit h\\x01\\\\ variation 0\n",
                           "  .loc 0.100000 1e-07 0.000000 angle 4.7123895\n",
                           "    .inventory slot 0 item <NONE>\n",
                           "\n.endUnits\n\n.tail ff01\n\n.endSection"}) {
    EXPECT_NE(toText.output.find(dos(line)), std::string::npos) << line << toText.output;
  }
  LayoutRun back = textToLayout(kMapUnitsLayout, toText.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// Binary errors give the offset in decimal and hex, the path of the failing field, and the
// versions read so far in parentheses. For the truncated unit, 16 header bytes plus 95 unit bytes
// put the three-byte level at offset 111, where only two bytes remain.
TEST(MapUnitsLayout, FilesThatFitNoLayoutNameTheFieldOffsetAndVersion) {
  struct Case {
    std::string file;
    // In the item-set case, 16 header bytes, 55 unit bytes, two counts and the item identifier end
    // at offset 83, where the chance should begin.
    const char* message;
  } cases[] = {
      {Bytes().raw("W3do").i32(6).i32(9).i32(0),
       "offset 4 (0x4): version: 6 is not one the editors wrote (7 or 8) (Map Units version 6, "
       "skins no)"},
      {Bytes().raw("W3do").i32(7).i32(7).i32(0),
       "offset 8 (0x8): subversion: 7 is not one the editors wrote (9, 10 or 11) "
       "(Map Units version 7, subversion 7, skins no)"},
      {Bytes().raw("W3do").i32(8).i32(12).i32(0),
       "offset 8 (0x8): subversion: 12 is not one the editors wrote (9, 10 or 11) "
       "(Map Units version 8, subversion 12, skins no)"},
      {Bytes().raw("W3du").i32(8),
       "offset 0 (0x0): the file does not start with W3do but with W3du (Map Units)"},
      {Bytes().raw("W3do").i32(8).i32(11).i32(-1),
       "offset 12 (0xc): the count of units: the count -1 is negative "
       "(Map Units version 8, subversion 11, skins no)"},
      {Bytes().raw("W3do").i32(8).i32(11).i32(1).raw(placement("hfoo")).u8(2).i32(0).u8(0)
           .u8(0).i32(-1).i32(-1).i32(-1).i32(0).i32(0).f32(-1).i32(1).i32(0).i32(0).i32(0)
           .i32(0).i32(0).i32(0).u8(1).u8(0),
       "offset 111 (0x6f): unit 1: level: the file ends inside this field "
       "(Map Units version 8, subversion 11, skins no)"},
      {Bytes().raw("W3do").i32(8).i32(11).i32(1).raw(placement("hfoo")).u8(2).i32(0).u8(0)
           .u8(0).i32(-1).i32(-1).i32(-1).i32(1).i32(1).id("ratc"),
       "offset 83 (0x53): unit 1, item set 1, item 1: chance: the file ends inside this field "
       "(Map Units version 8, subversion 11, skins no)"},
  };
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kMapUnitsLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    // A failed run leaves no partial output.
    EXPECT_EQ(run.output, "");
  }
}

// The counts come from the lines: an inventory item or a random unit added
// in the text is counted, and a kind changed by hand takes its own data.
TEST(MapUnitsLayout, EditedTextsGiveConsistentFiles) {
  // The text is edited by hand: kind 2 carries a trailing comment, numbers lack six decimals, and
  // no blank lines appear. .endSection has no file name, one inventory item is given and two
  // random units are added.
  std::string text = kHeader +
      ".version 8 subversion 11 skins no\n"
      ".units\n"
      "  .unit uDNR variation 0\n"
      "  .loc 64 -128 0 angle 1.5\n"
      "  .scale 1 1 1\n"
      "  .flags 2 player 0 b1 0 b2 0 hp -1 mana -1 table -1\n"
      "  .gold 0 acquire -1\n"
      "  .hero level 1 str 0 agi 0 int 0\n"
      "  .random kind 2   // was kind 0 level 1 class 0\n"
      "  .color -1 gate -1 creation 1\n"
      "    .inventory slot 1 item ratc\n"
      "    // two units added by hand\n"
      "    .randomUnit hfoo chance 70\n"
      "    .randomUnit hkni chance 30\n"
      ".endUnits\n"
      ".endSection MapUnits\n";
  LayoutRun back = textToLayout(kMapUnitsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  // The writer counts the list lines: 0 item sets, 1 inventory item, 0 abilities and 2 random
  // units. Kind 2 takes no level or class bytes.
  EXPECT_EQ(back.output, Bytes()
                             .raw("W3do").i32(8).i32(11).i32(1)
                             .raw(placement("uDNR")).u8(2).i32(0).u8(0).u8(0).i32(-1).i32(-1)
                             .i32(-1).i32(0)
                             .i32(0).f32(-1).i32(1).i32(0).i32(0).i32(0)
                             .i32(1).i32(1).id("ratc")
                             .i32(0)
                             .i32(2).i32(2).id("hfoo").i32(70).id("hkni").i32(30)
                             .i32(-1).i32(-1).i32(1)
                             .bytes());
}

TEST(MapUnitsLayout, TextsThatDoNotFitNameTheLineAndTheField) {
  const std::string start = kHeader + ".version 8 subversion 11 skins no\n.units\n"
                                      "  .unit hfoo variation 0\n" + kPlacementLines +
                            "  .flags 2 player 0 b1 0 b2 0 hp -1 mana -1 table -1\n"
                            "  .gold 0 acquire -1\n";
  const std::string hero = "  .hero level 1 str 0 agi 0 int 0\n";
  const std::string random = "  .random kind 0 level 1 class 0\n";
  const std::string color = "  .color -1 gate -1 creation 1\n";
  const std::string end = ".endUnits\n.endSection MapUnits\n";
  struct Case {
    std::string text;
    // A .randomUnit after kind 0 is not part of the unit, so the parser expects the next unit.
    // 20000000 exceeds the three-byte range, which accepts signed and unsigned values. Kind 1
    // demands "group" where "level" stands.
    const char* message;
  } cases[] = {
      {start + "  .hero level 1\n" + random + color + end,
       "line 13: unit 1: str: the line ends where str was expected\n"
       "    .hero level 1"},
      {start + random + color + end,
       "line 13: unit 1: expected .hero here, found .random\n"
       "    .random kind 0 level 1 class 0"},
      {start + hero + "  .random kind 0 level 20000000 class 0\n" + color + end,
       "line 14: unit 1: level: 20000000 is not a whole number from -8388608 to 16777215\n"
       "    .random kind 0 level 20000000 class 0"},
      {start + hero + "  .random kind 1 level 1 class 0\n" + color + end,
       "line 14: unit 1: group: expected group, found level\n"
       "    .random kind 1 level 1 class 0"},
      {start + hero + random + color + "    .randomUnit hfoo chance 100\n" + end,
       "line 16: expected .unit or .endUnits here\n"
       "      .randomUnit hfoo chance 100"},
      {start + hero + random + color + "    .inventory slot 0 ratc\n" + end,
       "line 16: unit 1, inventory item 1: item: expected item, found ratc\n"
       "      .inventory slot 0 ratc"},
  };
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kMapUnitsLayout, c.text);
    EXPECT_TRUE(run.failed);
    // A failed text run must report exactly the expected message for each of the six cases.
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
