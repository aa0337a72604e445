// The seven object modification tables of every editor through their editor
// texts and back.
#include "formats/objects/object_layouts.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// Builds the banner and the .section line that open every printed table text, with bare LF line
// ends. For "Abilities", "Abilities", "war3map.w3a" it gives three banner lines, a blank line and
// ".section Abilities (war3map.w3a)". Tests that compare printed output wrap the whole text in
// dos(). The edited-text test feeds LF text straight to textToLayout.
std::string header(const char* title, const char* section, const char* file) {
  return std::string("//\n// Warcraft 3 ") + title + " File\n//\n\n.section " + section + " (" +
         file + ")\n";
}
// The closing .endSection line, with a blank line on each side. The reader does not need the file
// name in parentheses: the edited-text test ends with ".endSection CustomUpgrades" alone and still
// converts.
std::string footer(const char* section, const char* file) {
  return std::string("\n.endSection ") + section + " (" + file + ")\n\n";
}

// Both ways: the file gives exactly text, and text gives back the file.
void expectBothWays(const layout::Layout& layout, const std::string& file,
                    const std::string& text) {
  // The file must print without failure and match text exactly. tailBytes counts the bytes left
  // over after the custom table, so zero means the whole file was read and no .tail line was
  // printed.
  LayoutRun toText = layoutToText(layout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, text);
  EXPECT_EQ(toText.tailBytes, 0);
  // Parses the expected text rather than toText.output, so each direction is checked on its own
  // even when the printed text differs.
  LayoutRun back = textToLayout(layout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// Tooltips hold line breaks and double quotes; the text keeps them on the
// value's own line.
TEST(ObjectLayouts, AbilitiesOfVersionTwoHaveALevelAndADataColumn) {
  // Version 2, with one original object and two custom ones. AHbz in the original table has a new
  // id of four zero bytes, shown as <NONE>, and one string modification at level 1, data 0. In the
  // custom table each modification puts its type, level and data before the value: alev is int (0)
  // with value 3, Hbz2 is unreal (2) at level 1, data 2, and acdn is real (1) at level 3. An end
  // token of zero bytes also prints as <NONE>. Aloc has a count of 0 and so no .mod lines.
  std::string file = Bytes()
                         .i32(2)
                         .i32(1)
                         .id("AHbz").raw(std::string(4, '\0')).i32(1)
                         .id("atp1").i32(3).i32(1).i32(0).str("Blizzard\r\n\"Ice\"").id("AHbz")
                         .i32(2)
                         .id("AHbz").id("A000").i32(3)
                         .id("alev").i32(0).i32(0).i32(0).i32(3).raw(std::string(4, '\0'))
                         .id("Hbz2").i32(2).i32(1).i32(2).f32(0.05f).raw(std::string(4, '\0'))
                         .id("acdn").i32(1).i32(3).i32(0).f32(-7.5f).id("A000")
                         .id("Aloc").id("A001").i32(0);
  // The tooltip, which holds CR LF and quotes, prints in the e"…" form with \r, \n and \" as
  // escapes, so its .mod line stays whole. Reals that six decimals hold exactly print with six:
  // 0.05f as 0.050000 and -7.5f as -7.500000.
  std::string text = dos(header("Abilities", "Abilities", "war3map.w3a") +
      ".version 2\n"
      "\n"
      ".originalTable\n"
      "\n"
      "  .object AHbz new <NONE>\n"
      "    .mod atp1 string level 1 data 0 value e\"Blizzard\\r\\n\\\"Ice\\\"\" end AHbz\n"
      "\n"
      ".endOriginalTable\n"
      "\n"
      ".customTable\n"
      "\n"
      "  .object AHbz new A000\n"
      "    .mod alev int level 0 data 0 value 3 end <NONE>\n"
      "    .mod Hbz2 unreal level 1 data 2 value 0.050000 end <NONE>\n"
      "    .mod acdn real level 3 data 0 value -7.500000 end A000\n"
      "\n"
      "  .object Aloc new A001\n"
      "\n"
      ".endCustomTable\n" +
      footer("Abilities", "war3map.w3a"));
  expectBothWays(kAbilitiesLayout, file, text);
}

// Game 1.33 groups an object's modifications in sets, each with a flag. The
// editors write one set with flag 0; other counts read as that many sets.
TEST(ObjectLayouts, VersionThreeHoldsSetsOfModifications) {
  // Version 3 with an empty original table and three custom objects. Each object is followed by a
  // set count, not a modification count. Each set is a flag and then its own modification count:
  // h000 has one set (flag 0, two modifications), h001 has two sets (flag 0 with none, flag 1 with
  // umvs), and h002 has a set count of 0. Unit modifications carry no level or data even in this
  // version.
  std::string file = Bytes()
                         .i32(3)
                         .i32(0)
                         .i32(3)
                         .id("hfoo").id("h000").i32(1)
                         .i32(0).i32(2)
                         .id("unam").i32(3).str("Captain").raw(std::string(4, '\0'))
                         .id("uhpm").i32(0).i32(500).raw(std::string(4, '\0'))
                         .id("hpea").id("h001").i32(2)
                         .i32(0).i32(0)
                         .i32(1).i32(1).id("umvs").i32(0).i32(300).id("h001")
                         .id("hkni").id("h002").i32(0);
  // A set without modifications still prints its .set line, which is how hpea's set count of 2
  // survives the trip back. hkni's count of 0 leaves only its .object line. An empty original
  // table prints its opening and closing lines with no blank line between them.
  std::string text = dos(header("Custom Units", "CustomUnits", "war3map.w3u") +
      ".version 3\n"
      "\n"
      ".originalTable\n"
      ".endOriginalTable\n"
      "\n"
      ".customTable\n"
      "\n"
      "  .object hfoo new h000\n"
      "    .set flag 0\n"
      "      .mod unam string value \"Captain\" end <NONE>\n"
      "      .mod uhpm int value 500 end <NONE>\n"
      "\n"
      "  .object hpea new h001\n"
      "    .set flag 0\n"
      "    .set flag 1\n"
      "      .mod umvs int value 300 end h001\n"
      "\n"
      "  .object hkni new h002\n"
      "\n"
      ".endCustomTable\n" +
      footer("CustomUnits", "war3map.w3u"));
  expectBothWays(kCustomUnitsLayout, file, text);
}

// One record for all seven tables: only the kind of table and the version
// decide the two integers between the value type and the value.
TEST(ObjectLayouts, EachTableAndVersionHasItsOwnModification) {
  // One row per table and version. section also names the text file, since textName is expected to
  // be section plus ".txt", for example "CustomDoodads.txt".
  struct Case {
    const layout::Layout* layout;
    const char* title;
    const char* section;
    const char* file;
    int version;
    const char* extraWords;  // "" when the modification has no extra integers
  } cases[] = {
      {&kCustomUnitsLayout, "Custom Units", "CustomUnits", "war3map.w3u", 2, ""},
      {&kCustomItemsLayout, "Custom Items", "CustomItems", "war3map.w3t", 2, ""},
      {&kCustomDestructablesLayout, "Custom Destructables", "CustomDestructables",
       "war3map.w3b", 2, ""},
      {&kCustomDoodadsLayout, "Custom Doodads", "CustomDoodads", "war3map.w3d", 1, ""},
      {&kCustomDoodadsLayout, "Custom Doodads", "CustomDoodads", "war3map.w3d", 2,
       " variation 5 data 1"},
      {&kCustomDoodadsLayout, "Custom Doodads", "CustomDoodads", "war3map.w3d", 3,
       " variation 5 data 1"},
      {&kAbilitiesLayout, "Abilities", "Abilities", "war3map.w3a", 1, " level 5 data 1"},
      {&kCustomBuffsLayout, "Custom Buffs", "CustomBuffs", "war3map.w3h", 3, ""},
      {&kCustomUpgradesLayout, "Custom Upgrades", "CustomUpgrades", "war3map.w3q", 1,
       " level 5 data 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " version " + std::to_string(c.version));
    // Any non-empty extraWords means the record holds two more integers. Here they are always 5
    // and 1, so the words end in "5 data 1".
    bool extra = c.extraWords[0] != '\0';
    // Only version 3 wraps an object's modifications in a set.
    bool sets = c.version == 3;
    Bytes modification;
    // Field fld1 with type 0, so the value is stored as an int32.
    modification.id("fld1").i32(0);
    // The extra pair sits between the type and the value. Doodads have it from version 2 on, so
    // the doodad rows of version 1 and 2 check both sides of that boundary.
    if (extra) modification.i32(5).i32(1);
    // Value 42, then end token obj1, which prints as a plain word.
    modification.i32(42).id("obj1");
    Bytes file;
    // Version, no original objects, and one custom object obj0 with new id obj1.
    file.i32(c.version).i32(0).i32(1).id("obj0").id("obj1");
    // In version 3 a set count of 1 and flag 0 come before the modification count.
    if (sets) file.i32(1).i32(0);
    file.i32(1).raw(modification);
    // Modifications inside a set are indented two spaces further than those directly under an
    // object.
    std::string indent = sets ? "      " : "    ";
    std::string text = dos(header(c.title, c.section, c.file) +
        ".version " + std::to_string(c.version) + "\n"
        "\n"
        ".originalTable\n"
        ".endOriginalTable\n"
        "\n"
        ".customTable\n"
        "\n"
        "  .object obj0 new obj1\n" +
        (sets ? "    .set flag 0\n" : "") +
        indent + ".mod fld1 int" + c.extraWords + " value 42 end obj1\n"
        "\n"
        ".endCustomTable\n" +
        footer(c.section, c.file));
    EXPECT_STREQ(c.layout->textName, (std::string(c.section) + ".txt").c_str());
    expectBothWays(*c.layout, file, text);
  }
}

// The editors write the types 0 to 3; any other number holds an int32 and
// is kept as that number.
TEST(ObjectLayouts, ValueTypesDecideHowTheValueIsStored) {
  // A modification of a version 2 units table, which has no level or data, and the exact line it
  // should print as.
  struct Case {
    std::string modification;
    const char* line;
  } cases[] = {
      {Bytes().id("uhpm").i32(0).i32(-420).id("uhpm"), "    .mod uhpm int value -420 end uhpm"},
      {Bytes().id("uspe").i32(1).f32(1.5f).id("uspe"),
       "    .mod uspe real value 1.500000 end uspe"},
      {Bytes().id("uarm").i32(2).f32(0.25f).id("uarm"),
       "    .mod uarm unreal value 0.250000 end uarm"},
      {Bytes().id("unam").i32(3).str("").id("unam"), "    .mod unam string value \"\" end unam"},
      {Bytes().id("ubui").i32(4).i32(1).id("ubui"), "    .mod ubui 4 value 1 end ubui"},
      {Bytes().id("ubui").i32(-1).i32(7).id("ubui"), "    .mod ubui -1 value 7 end ubui"},
  };
  for (const Case& c : cases) {
    // A version 2 table whose one original object hfoo has a new id of zeros and this single
    // modification, followed by a custom count of 0.
    std::string file = Bytes().i32(2).i32(1).id("hfoo").i32(0).i32(1).raw(c.modification)
                           .i32(0);
    LayoutRun toText = layoutToText(kCustomUnitsLayout, file);
    ASSERT_FALSE(toText.failed) << toText.error;
    // Only the .mod line is checked, with CR LF ends. Types 4 and -1 print as bare numbers where a
    // type word would stand, and their values are read as int32.
    EXPECT_NE(toText.output.find(dos(std::string(c.line) + "\n")), std::string::npos)
        << toText.output;
    // Converting the printed text back must give the same bytes, so an unnamed type number is kept
    // and not refused.
    EXPECT_EQ(textToLayout(kCustomUnitsLayout, toText.output).output, file) << c.line;
  }
}

// What six decimals or plain words cannot hold still comes back: a real
// between two six-decimal values, an end token of odd bytes, line breaks,
// quotes and backslashes in a tooltip, bytes after the custom table.
TEST(ObjectLayouts, EveryByteComesBack) {
  // A version 2 items table with one custom object whose three modifications each exercise a byte
  // form. iarm is a real whose end token is 'I', a zero byte, 0x01 and a backslash. utub is a
  // string with LF, CR LF, quotes and a backslash. ides is a string with a tab. Three bytes 01 02
  // ff follow the custom table.
  std::string file = Bytes()
                         .i32(2)
                         .i32(0)
                         .i32(1)
                         .id("Ihpg").id("I000").i32(3)
                         .id("iarm").i32(1).f32(0.1234567f).raw(std::string("I\0\x01\\", 4))
                         .id("utub").i32(3).str("Line 1\nLine 2\r\n|cffffcc00\"Gold\"|r C:\\x")
                         .id("I000")
                         .id("ides").i32(3).str("tab\there").id("I000")
                         .raw("\x01\x02\xff");
  LayoutRun toText = layoutToText(kCustomItemsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  // The three trailing bytes are counted, not refused.
  EXPECT_EQ(toText.tailBytes, 3);
  // 0.1234567f prints with seven decimals because six would not bring it back. The odd end token
  // is spelled with \x escapes and a doubled backslash. Only the string with line breaks takes the
  // e"…" form; the tab stays raw inside a plain quoted value. The trailing bytes become a .tail
  // line in hex.
  EXPECT_NE(toText.output.find(dos(
                "  .object Ihpg new I000\n"
                "    .mod iarm real value 0.1234567 end I\\x00\\x01\\\\\n"
                "    .mod utub string value e\"Line 1\\nLine 2\\r\\n|cffffcc00\\\"Gold\\\"|r "
                "C:\\\\x\" end I000\n"
                "    .mod ides string value \"tab\there\" end I000\n"
                "\n"
                ".endCustomTable\n"
                "\n"
                ".tail 0102ff\n")),
            std::string::npos)
      << toText.output;
  // Reading the printed text back, .tail line included, must restore every byte.
  LayoutRun back = textToLayout(kCustomItemsLayout, toText.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// The counts come from the lines: a modification or object added by hand
// is counted, and the order of the lines is the file's.
TEST(ObjectLayouts, EditedTextsGiveConsistentFiles) {
  // Text typed by hand: LF line ends, no blank lines, a // remark after an end token, a tab indent
  // and an .endSection without the file name. No count appears anywhere; the reader counts Rhme's
  // two .mod lines and the single custom object itself.
  std::string text = header("Custom Upgrades", "CustomUpgrades", "war3map.w3q") +
      ".version 2\n"
      ".originalTable\n"
      "  .object Rhme new <NONE>\n"
      "    .mod gnam string level 0 data 0 value \"Swords\" end Rhme  // renamed\n"
      "    .mod glvl int level 0 data 0 value 5 end Rhme\n"
      ".endOriginalTable\n"
      ".customTable\n"
      "\t.object Rhar new R000\n"
      ".endCustomTable\n"
      ".endSection CustomUpgrades\n";
  LayoutRun back = textToLayout(kCustomUpgradesLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  // The counts are written from the lines: 1 original object with 2 modifications, and 1 custom
  // object with 0. Upgrades of version 2 keep level and data, so each modification writes two
  // zeros between its type and its value.
  EXPECT_EQ(back.output, Bytes()
                             .i32(2)
                             .i32(1)
                             .id("Rhme").i32(0).i32(2)
                             .id("gnam").i32(3).i32(0).i32(0).str("Swords").id("Rhme")
                             .id("glvl").i32(0).i32(0).i32(0).i32(5).id("Rhme")
                             .i32(1)
                             .id("Rhar").id("R000").i32(0)
                             .bytes());
}

// A table that does not fit fails as a whole. The error names the byte offset where the failing
// field starts, the path through objects, sets and modifications, the field, and the table with
// its version.
TEST(ObjectLayouts, FilesThatFitNoLayoutNameTheFieldOffsetAndVersion) {
  struct Case {
    const layout::Layout* layout;
    std::string file;
    const char* message;
  } cases[] = {
      {&kCustomUnitsLayout, Bytes().i32(4).i32(0).i32(0),
       "offset 0 (0x0): version: 4 is not one the editors wrote (1, 2 or 3) "
       "(Custom Units version 4)"},
      {&kCustomBuffsLayout, Bytes().i32(0).i32(0).i32(0),
       "offset 0 (0x0): version: 0 is not one the editors wrote (1, 2 or 3) "
       "(Custom Buffs version 0)"},
      {&kCustomItemsLayout, Bytes().i32(2).i32(-1),
       "offset 4 (0x4): the count of original objects: the count -1 is negative "
       "(Custom Items version 2)"},
      {&kCustomItemsLayout, Bytes().i32(2).i32(0),
       "offset 8 (0x8): the count of custom objects: the file ends inside the count of this "
       "list (Custom Items version 2)"},
      // The version-2 doodad modification has a variation: without it the
      // value 7 is taken for the variation and the file ends early.
      {&kCustomDoodadsLayout,
       Bytes().i32(2).i32(0).i32(1).id("YOtf").id("D000").i32(1).id("dfil").i32(0).i32(7)
           .i32(0),
       "offset 40 (0x28): custom object 1, modification 1: value: the file ends inside "
       "this field (Custom Doodads version 2)"},
      {&kAbilitiesLayout,
       Bytes().i32(3).i32(1).id("AHbz").i32(0).i32(1).i32(0).i32(1).id("atp1").i32(3)
           .i32(1).i32(0).raw("Blizz"),
       "offset 44 (0x2c): original object 1, set 1, modification 1: value: the file ends "
       "inside this string (no zero byte ends it) (Abilities version 3)"},
  };
  // Offsets traced: for the version 3 ability, version, count, AHbz and its zero new id reach 16,
  // and set count and flag reach 24. The modification count ends at 28, atp1 at 32, the type at 36
  // and level and data at 44, so the unterminated "Blizz" starts at 44. For the doodad, 7 and 0
  // fill variation and data, so the value would start at 40.
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(*c.layout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    // A failed read gives no partial text.
    EXPECT_EQ(run.output, "");
  }
}

TEST(ObjectLayouts, TextsThatDoNotFitNameTheLineAndTheField) {
  const std::string start = header("Abilities", "Abilities", "war3map.w3a") +
                            ".version 2\n.originalTable\n.endOriginalTable\n.customTable\n"
                            "  .object AHbz new A000\n";
  const std::string end = ".endCustomTable\n.endSection Abilities\n";
  // The reader takes "0.05" although the printer would write 0.050000.
  const std::string mod = "    .mod Hbz2 unreal level 1 data 2 value 0.05 end <NONE>";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {start + replaced(mod, "unreal", "bool") + "\n" + end,
       "line 11: custom object 1, modification 1: value type: bool is not one of int, real, "
       "unreal, string or another number\n"
       "      .mod Hbz2 bool level 1 data 2 value 0.05 end <NONE>"},
      {start + replaced(mod, "unreal", "int") + "\n" + end,
       "line 11: custom object 1, modification 1: value: 0.05 is not a whole number from "
       "-2147483648 to 4294967295\n"
       "      .mod Hbz2 int level 1 data 2 value 0.05 end <NONE>"},
      {start + replaced(mod, "unreal level 1 data 2 value 0.05", "string value \"a\"") + "\n" +
           end,
       "line 11: custom object 1, modification 1: level: expected level, found value\n"
       "      .mod Hbz2 string value \"a\" end <NONE>"},
      {start + replaced(mod, "unreal level 1 data 2 value 0.05", "string level 1 data 2 value a") +
           "\n" + end,
       "line 11: custom object 1, modification 1: value: a string must start with a double quote\n"
       "      .mod Hbz2 string level 1 data 2 value a end <NONE>"},
      {start + replaced(mod, " end <NONE>", "") + "\n" + end,
       "line 11: custom object 1, modification 1: end: the line ends where end was expected\n"
       "      .mod Hbz2 unreal level 1 data 2 value 0.05"},
      // Sets belong to version 3.
      {start + "    .set flag 0\n" + mod + "\n" + end,
       "line 11: expected .object or .endCustomTable here\n      .set flag 0"},
      {replaced(start, "Abilities (war3map.w3a)", "CustomUnits (war3map.w3u)") + end,
       "line 5: the section is CustomUnits, not Abilities\n"
       "  .section CustomUnits (war3map.w3u)"},
  };
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kAbilitiesLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
