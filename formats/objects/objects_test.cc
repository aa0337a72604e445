/*
 * Tests the older object table converters for custom units and abilities, the programs built on
 * them, and a corpus of real maps, through a text form of .standardTable and .newTable blocks with
 * .unit and .mod lines. In that form the end marker is printed before the value. toText feeds
 * bytes from a scratch file to a converter on C streams, because convert() closes them itself;
 * toBinary goes the other way through convertWith. The fixtures kUnitsTable and kAbilitiesTable,
 * with their texts, pair each byte layout with its printed form and are shared by the round-trip,
 * filter and program tests. The corpus test runs the same programs on every map found and checks
 * each table against its own row of expectations.
 */
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/objects/abilities_to_text.h"
#include "formats/objects/custom_units_to_text.h"
#include "formats/objects/text_to_abilities.h"
#include "formats/objects/text_to_custom_units.h"
#include "tests/support.h"

namespace {

// The table-to-text converters close both streams at the end of convert(),
// so they run on files of a scratch folder rather than through convert<>().
template <class Converter>
Conversion toText(const std::string& bytes, bool filter = false) {
  // The table goes to a file named table in a fresh scratch folder, and the text goes to table.txt
  // beside it.
  ScratchDir dir;
  dir.write("table", bytes);
  // The input is opened in binary mode so every byte reaches the converter unchanged.
  FILE* in = std::fopen(dir.file("table").c_str(), "rb");
  FILE* out = std::fopen(dir.file("table.txt").c_str(), "w");
  // result.failed stays false unless convert() throws.
  Conversion result;
  bool closed;
  {
    // The converter lives only in this block, and whether it closed the streams is read before it
    // goes out of scope.
    Converter converter(in, out);
    if (filter) converter.setFilterMode(true);
    try {
      // A failure surfaces as VarnelException, whose message becomes the error text the tests
      // compare.
      converter.convert();
    } catch (const VarnelException& failure) {
      result.failed = true;
      result.error = failure.message();
    }
    closed = converter.streamsClosed();
  }
  // convert() closes both streams only when it succeeds, so a failing run leaves them open for
  // this helper to close.
  EXPECT_EQ(closed, !result.failed) << "convert() closes the streams when it succeeds";
  // fclose also flushes the output, so the text written before a failure is on disk when it is
  // read below.
  if (!closed) {
    std::fclose(in);
    std::fclose(out);
  }
  // The text is read in every case, because the failure tests compare the partial output too.
  result.output = dir.read("table.txt");
  return result;
}

template <class Converter>
Conversion toBinary(const std::string& text, bool filter = false) {
  // The text side goes through convertWith from the test support. The lambda only switches filter
  // mode on, before the conversion runs.
  return convertWith<Converter>(text, [filter](Converter& converter) {
    if (filter) converter.setFilterMode(true);
  });
}

// The rule printed between the standard table's .endTable and the .newTable line.
const char kSeparator[] =
    "//######################################################################################\n";

std::string customUnitsText(const std::string& standard, const std::string& fresh) {
  return "//\n// Warcraft 3 Custom Units File\n//\n\n"
         ".section CustomUnits (war3map.w3u)\n"
         ".version 2\n\n"
         ".standardTable\n" +
         standard + "\n.endTable\n\n" + kSeparator + "\n.newTable\n" + fresh +
         "\n.endTable\n\n.endSection CustomUnits (war3map.w3u)\n\n";
}

// The same frame for abilities; the two differ only in their title and section words.
std::string abilitiesText(const std::string& standard, const std::string& fresh) {
  return "//\n// Warcraft 3 Abilities File\n//\n\n"
         ".section Abilities (war3map.w3a)\n"
         ".version 2\n\n"
         ".standardTable\n" +
         standard + "\n.endTable\n\n" + kSeparator + "\n.newTable\n" + fresh +
         "\n.endTable\n\n.endSection Abilities (war3map.w3a)\n\n";
}

// Every way a value can be stored: integers of named types, both real types,
// strings with blanks at their ends and an empty one, an identifier of
// "<NONE>", negative numbers and end markers.
const std::string kUnitsTable = Bytes()
                                    .i32(2)
                                    .i32(1)
                                    .id("hfoo").raw(std::string(4, '\0')).i32(3)
                                    .id("unam").i32(3).str("Footman").i32(0)
                                    .id("uhpm").i32(0).i32(420).i32(0)
                                    .id("ua1c").i32(1).f32(1.5f).i32(0)
                                    .i32(1)
                                    .id("hfoo").id("h000").i32(6)
                                    .id("umvt").i32(12).i32(-3).i32(1751543663)
                                    .id("uarm").i32(2).f32(-0.25f).i32(2)
                                    .id("utip").i32(3).str("  two  blanks  ").i32(0)
                                    .id("unsf").i32(3).str("").i32(-1)
                                    .id("ubui").i32(4).i32(1).i32(0)
                                    .id("uabi").i32(21).i32(255).i32(0);

// The printed form of kUnitsTable. In a .mod line the end marker comes before the value: umvt's
// type 12 prints as moveType, with end marker 1751543663 and value -3. Type 4 prints as bool and
// type 21 as attackBits. A string value is the rest of the line after one blank, so its own blanks
// stay, and the empty string leaves the line ending in a blank. A zero new id prints as <NONE>.
const std::string kUnitsText = customUnitsText(
    "\n  .unit hfoo <NONE>\n"
    "    .mod unam string 0 Footman\n"
    "    .mod uhpm int 0 420\n"
    "    .mod ua1c real 0 1.500000\n"
    "  .endUnit\n",
    "\n  .unit hfoo h000\n"
    "    .mod umvt moveType 1751543663 -3\n"
    "    .mod uarm unreal 2 -0.250000\n"
    "    .mod utip string 0   two  blanks  \n"
    "    .mod unsf string -1 \n"
    "    .mod ubui bool 0 1\n"
    "    .mod uabi attackBits 0 255\n"
    "  .endUnit\n");

// Version 2 with an empty standard table and two new abilities. Each modification holds id, type,
// level, data, value and end marker. alev is int 3 at level 0. Hbz2 is unreal 0.05 at level 1,
// data 2. atp1 is a string at level -1, with INT32_MIN as data and 7 as end marker. Aloc has no
// modifications.
const std::string kAbilitiesTable = Bytes()
                                        .i32(2)
                                        .i32(0)
                                        .i32(2)
                                        .id("AHbz").id("A000").i32(3)
                                        .id("alev").i32(0).i32(0).i32(0).i32(3).i32(0)
                                        .id("Hbz2").i32(2).i32(1).i32(2).f32(0.05f).i32(0)
                                        .id("atp1").i32(3).i32(-1).i32(INT32_MIN)
                                        .str("TRIGSTR_012").i32(7)
                                        .id("Aloc").id("A001").i32(0);

// An abilities .mod line reads type, level, data, end marker and then the value, so atp1 prints
// "-1 -2147483648 7" before its string.
const std::string kAbilitiesText = abilitiesText(
    "",
    "\n  .unit AHbz A000\n"
    "    .mod alev int 0 0 0 3\n"
    "    .mod Hbz2 unreal 1 2 0 0.050000\n"
    "    .mod atp1 string -1 -2147483648 7 TRIGSTR_012\n"
    "  .endUnit\n"
    "\n  .unit Aloc A001\n"
    "  .endUnit\n");

// kUnitsTable must print exactly as kUnitsText. That text must then come back to every original
// byte, blank-edged strings, named integer types and negative values included.
TEST(ObjectTables, CustomUnitsRoundTripByteForByte) {
  Conversion text = toText<CustomUnitsToTextConverter>(kUnitsTable);
  ASSERT_FALSE(text.failed) << text.error;
  EXPECT_EQ(text.output, dos(kUnitsText));
  Conversion back = toBinary<TextToCustomUnitsConverter>(text.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, kUnitsTable);
}

// The same for abilities, including INT32_MIN data, which prints as -2147483648 and is read back
// to the same bits.
TEST(ObjectTables, AbilitiesRoundTripByteForByte) {
  Conversion text = toText<AbilitiesToTextConverter>(kAbilitiesTable);
  ASSERT_FALSE(text.failed) << text.error;
  EXPECT_EQ(text.output, dos(kAbilitiesText));
  Conversion back = toBinary<TextToAbilitiesConverter>(text.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, kAbilitiesTable);
}

// A version 3 table with no objects prints like version 2 with only the version line changed. It
// comes back as the same twelve bytes, since no object needs the sets that version 3 would hold.
TEST(ObjectTables, EmptyTablesRoundTrip) {
  const std::string empty = Bytes().i32(3).i32(0).i32(0);
  Conversion text = toText<CustomUnitsToTextConverter>(empty);
  ASSERT_FALSE(text.failed) << text.error;
  std::string expected = dos(customUnitsText("", ""));
  // Ten characters cover ".version 2" exactly.
  expected.replace(expected.find(".version 2"), 10, ".version 3");
  EXPECT_EQ(text.output, expected);
  EXPECT_EQ(toBinary<TextToCustomUnitsConverter>(text.output).output, empty);
}

// The standard count is -4, the new unit's modification count is -1, and eight bytes trail the
// table. Negative counts print no records, and the trailing bytes are not read and leave no trace
// in the text.
TEST(ObjectTables, NegativeCountsPrintNoRecordsAndComeBackAsZero) {
  Conversion text = toText<CustomUnitsToTextConverter>(
      Bytes().i32(2).i32(-4).i32(1).id("hfoo").id("h000").i32(-1).raw("trailing"));
  ASSERT_FALSE(text.failed) << text.error;
  EXPECT_EQ(text.output, dos(customUnitsText("", "\n  .unit hfoo h000\n  .endUnit\n")));
  // Back from text, the counts are what the text holds: no standard units and no modifications,
  // and the trailing bytes are gone.
  EXPECT_EQ(toBinary<TextToCustomUnitsConverter>(text.output).output,
            std::string(Bytes().i32(2).i32(0).i32(1).id("hfoo").id("h000").i32(0)));
}

// A real comes back as the float nearest to its six-decimal rendering.
TEST(ObjectTables, RealsComeBackThroughSixDecimals) {
  // Decimals beyond six are lost: 1.0000001f comes back as 1.0f and 1e-7f as 0.0f. 4.8828125f lies
  // exactly halfway and prints as 4.882812, which comes back as the float nearest that.
  // 123456.789f is stored as 123456.7890625, prints as 123456.789062, and that reads back to the
  // same float.
  struct Case {
    float value;
    const char* text;
    float back;
  } cases[] = {
      {0.1f, "0.100000", 0.1f},
      {-2.5f, "-2.500000", -2.5f},
      {1.0000001f, "1.000000", 1.0f},
      {1e-7f, "0.000000", 0.0f},
      {4.8828125f, "4.882812", 4.882812f},
      {123456.789f, "123456.789062", 123456.789f},
  };
  for (const Case& c : cases) {
    // One new unit holding one modification of type 1, a real.
    std::string table =
        Bytes().i32(2).i32(0).i32(1).id("hfoo").id("h000").i32(1).id("uspe").i32(1)
            .f32(c.value).i32(0);
    Conversion text = toText<CustomUnitsToTextConverter>(table);
    // The printed text ends its lines with CR LF, so the expected line carries them.
    std::string line = std::string("    .mod uspe real 0 ") + c.text + "\r\n";
    EXPECT_NE(text.output.find(line), std::string::npos) << c.text << "\n" << text.output;
    Conversion back = toBinary<TextToCustomUnitsConverter>(text.output);
    EXPECT_EQ(back.output,
              std::string(Bytes().i32(2).i32(0).i32(1).id("hfoo").id("h000").i32(1)
                              .id("uspe").i32(1).f32(c.back).i32(0)))
        << c.text;
  }
}

// Text fixture with one unit in the new table holding the given .mod line.
std::string unitsTextWithMod(const std::string& mod) {
  return customUnitsText("", "\n  .unit hfoo h000\n" + mod + "\n  .endUnit\n");
}

// The matching bytes: version 2, no standard units, and one new unit hfoo h000 with one
// modification.
std::string unitsTableWithMod(const std::string& mod) {
  return Bytes().i32(2).i32(0).i32(1).id("hfoo").id("h000").i32(1).raw(mod);
}

TEST(ObjectTables, StringValueIsTheRestOfTheLineAsItStands) {
  struct Case {
    const char* line;
    int32_t endMarker;
    std::string value;
  } cases[] = {
      {"    .mod unam string 0 Footman", 0, "Footman"},
      {"    .mod unam string 0   two  blanks  ", 0, "  two  blanks  "},
      {"    .mod unam string 0 ", 0, ""},
      {"    .mod unam string 0", 0, ""},
      {"    .mod unam string 0 a \"quoted\" // no comment\there", 0,
       "a \"quoted\" // no comment\there"},
      {"    .mod unam string -7 .endUnit", -7, ".endUnit"},
  };
  // The value starts after one blank following the end marker, and a line with no blank there
  // gives an empty string as well. Quotes, // and a tab are kept as they stand, and .endUnit here
  // is only a value. The end marker -7 shows it is read as a signed number.
  for (const Case& c : cases) {
    Conversion back = toBinary<TextToCustomUnitsConverter>(unitsTextWithMod(c.line));
    ASSERT_FALSE(back.failed) << c.line << ": " << back.error;
    EXPECT_EQ(back.output,
              unitsTableWithMod(Bytes().id("unam").i32(3).str(c.value).i32(c.endMarker)))
        << c.line;
  }
}

TEST(ObjectTables, StringValueOf1023BytesIsTheLongestABinaryTableMayHold) {
  // 1023 bytes plus the zero byte fill 1024 bytes.
  std::string longest(1023, 'x');
  Conversion text = toText<CustomUnitsToTextConverter>(
      unitsTableWithMod(Bytes().id("utip").i32(3).str(longest).i32(0)));
  ASSERT_FALSE(text.failed) << text.error;
  EXPECT_EQ(text.output, dos(unitsTextWithMod("    .mod utip string 0 " + longest)));
  EXPECT_EQ(toBinary<TextToCustomUnitsConverter>(text.output).output,
            unitsTableWithMod(Bytes().id("utip").i32(3).str(longest).i32(0)));

  // 24 bytes of header and unit, 8 of field and type, then the string: the
  // 1024th byte without a zero is where reading stops.
  Conversion tooLong = toText<CustomUnitsToTextConverter>(
      unitsTableWithMod(Bytes().id("utip").i32(3).str(longest + "y").i32(0)));
  // 32 bytes come before the string, so reading stops at 32 + 1024 = 1056 with no zero byte found,
  // shown as 0x420.
  EXPECT_TRUE(tooLong.failed);
  EXPECT_EQ(tooLong.error,
            "String value of mod utip longer than 1023 bytes, input file offset: 1056 "
            "(0x420)");
  // The text stops after the unit's line.
  std::string full = dos(unitsTextWithMod("x"));
  // 19 is the length of "  .unit hfoo h000\r\n", so the expected text ends right after that line.
  EXPECT_EQ(tooLong.output, full.substr(0, full.find("  .unit hfoo h000\r\n") + 19));
}

// The text form has no escape for a line break: a value holding one goes on
// in the next line of the text, and reading it back stops there, or drops
// the rest when that line reads as a comment.
TEST(ObjectTables, StringValueWithALineBreakDoesNotComeBack) {
  Conversion text = toText<CustomUnitsToTextConverter>(
      unitsTableWithMod(Bytes().id("utip").i32(3).str("First\r\nSecond").i32(0)));
  ASSERT_FALSE(text.failed) << text.error;
  // The value's LF is written as CR LF like any other line end, which doubles the CR after "First"
  // and starts "Second" on a line of its own.
  EXPECT_NE(text.output.find("    .mod utip string 0 First\r\r\nSecond\r\n"), std::string::npos);
  Conversion back = toBinary<TextToCustomUnitsConverter>(text.output);
  EXPECT_TRUE(back.failed);
  EXPECT_EQ(back.error, "Unexpected tag Second, line 18: Second");

  // With "// Second" after the break, the next line reads as a comment. The text converts back
  // without error, but the value is cut to "First".
  text = toText<CustomUnitsToTextConverter>(
      unitsTableWithMod(Bytes().id("utip").i32(3).str("First\n// Second").i32(0)));
  back = toBinary<TextToCustomUnitsConverter>(text.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, unitsTableWithMod(Bytes().id("utip").i32(3).str("First").i32(0)));
}

TEST(ObjectTables, StringValueThatFillsTheLineBufferIsRefused) {
  // 20000 characters go past the reader's line buffer. The .mod line is refused at 16382
  // characters, and the message quotes the line up to that length.
  std::string mod = "    .mod utip string 0 " + std::string(20000, 'x');
  Conversion back = toBinary<TextToCustomUnitsConverter>(unitsTextWithMod(mod));
  EXPECT_TRUE(back.failed);
  std::string expected =
      "String value of mod utip is too long: its line reaches 16382 characters, line 17: " +
      mod.substr(0, 16382);
  EXPECT_EQ(back.error, expected);

  // 16000 x's keep the line below the limit, and the string is written in full although it is far
  // longer than the 1023 bytes the table reader accepts.
  std::string fits = "    .mod utip string 0 " + std::string(16000, 'x');
  back = toBinary<TextToCustomUnitsConverter>(unitsTextWithMod(fits));
  ASSERT_FALSE(back.failed) << back.error.substr(0, 200);
  EXPECT_EQ(back.output,
            unitsTableWithMod(Bytes().id("utip").i32(3).str(std::string(16000, 'x')).i32(0)));
}

// Unit identifiers are plain words whose first four bytes are written; a
// shorter word is completed by zero bytes.
TEST(ObjectTables, UnitIdentifierWords) {
  struct Case {
    const char* word;
    std::string bytes;
  } cases[] = {
      {"a", std::string("a\0\0\0", 4)},    {"ab", std::string("ab\0\0", 4)},
      {"abc", std::string("abc\0", 4)},    {"abcd", "abcd"},
      {"abcdefg", "abcd"},                 {"<NONE>", std::string(4, '\0')},
  };
  for (const Case& c : cases) {
    // The word serves as both identifiers of one standard unit. The expected bytes are version 2,
    // count 1, the two ids, a modification count of 0 and an empty new table.
    std::string text = customUnitsText(
        "\n  .unit " + std::string(c.word) + " " + c.word + "\n  .endUnit\n", "");
    Conversion back = toBinary<TextToCustomUnitsConverter>(text);
    ASSERT_FALSE(back.failed) << c.word << ": " << back.error;
    EXPECT_EQ(back.output, Bytes().i32(2).i32(1).raw(c.bytes).raw(c.bytes).i32(0).i32(0).bytes())
        << c.word;
  }

  // Two letters and two zero bytes in the file print as a two-letter word
  // and come back as they were.
  std::string shortIds = Bytes().i32(2).i32(1).raw(std::string("ab\0\0", 4)).id("h000")
                             .i32(0).i32(0);
  // Printed back, the two zero bytes are dropped from the word.
  Conversion text = toText<CustomUnitsToTextConverter>(shortIds);
  EXPECT_EQ(text.output, dos(customUnitsText("\n  .unit ab h000\n  .endUnit\n", "")));
  EXPECT_EQ(toBinary<TextToCustomUnitsConverter>(text.output).output, shortIds);
}

TEST(ObjectTables, FieldIdentifiersAndTypeWords) {
  // The .mod line is indented with a tab, its field "ab" is padded to four bytes, the type word
  // bool writes 4, and the words after the value are not read.
  Conversion back = toBinary<TextToCustomUnitsConverter>(
      unitsTextWithMod("\t.mod ab bool 0 1 // trailing words are not read"));
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, unitsTableWithMod(Bytes().raw(std::string("ab\0\0", 4)).i32(4).i32(1).i32(0)));

  // Every value type that stores an int32 is checked in both directions under its name from
  // kValueTypeNames. "5 -6" writes the type's index, value -6 and end marker 5, and printing those
  // bytes gives the same line back.
  for (int type = 0; type < kValueTypeCount; ++type) {
    // Real and string types store their values differently; the tests above cover them.
    if (storesReal(type) || storesString(type)) continue;
    std::string mod = std::string("    .mod ufld ") + kValueTypeNames[type] + " 5 -6";
    back = toBinary<TextToCustomUnitsConverter>(unitsTextWithMod(mod));
    ASSERT_FALSE(back.failed) << mod << ": " << back.error;
    EXPECT_EQ(back.output, unitsTableWithMod(Bytes().id("ufld").i32(type).i32(-6).i32(5)))
        << mod;
    Conversion text = toText<CustomUnitsToTextConverter>(back.output);
    EXPECT_EQ(text.output, dos(unitsTextWithMod(mod))) << mod;
  }
}

TEST(ObjectTables, FilterModePrintsOnlyTriggerStrings) {
  // Filter mode keeps only string modifications whose value starts with TRIGSTR_ in capitals.
  // "trigstr_002", a bare "TRIGSTR", and the int and real modifications are left out. Units
  // themselves stay even when nothing of theirs is kept, as hpea shows.
  std::string table = Bytes()
                          .i32(2)
                          .i32(1)
                          .id("hfoo").id("h000").i32(5)
                          .id("unam").i32(3).str("TRIGSTR_001").i32(0)
                          .id("utip").i32(3).str("trigstr_002").i32(0)
                          .id("utub").i32(3).str("TRIGSTR").i32(0)
                          .id("uhpm").i32(0).i32(420).i32(0)
                          .id("ua1c").i32(1).f32(1.5f).i32(0)
                          .i32(1)
                          .id("hpea").id("h001").i32(1)
                          .id("uhpm").i32(0).i32(220).i32(0);
  Conversion text = toText<CustomUnitsToTextConverter>(table, true);
  ASSERT_FALSE(text.failed) << text.error;
  EXPECT_EQ(text.output,
            dos(customUnitsText("\n  .unit hfoo h000\n"
                                "    .mod unam string 0 TRIGSTR_001\n"
                                "  .endUnit\n",
                                "\n  .unit hpea h001\n  .endUnit\n")));

  // In the abilities fixture only atp1 holds a trigger string, so alev and Hbz2 are dropped.
  Conversion abilities = toText<AbilitiesToTextConverter>(kAbilitiesTable, true);
  ASSERT_FALSE(abilities.failed) << abilities.error;
  EXPECT_EQ(abilities.output,
            dos(abilitiesText("",
                              "\n  .unit AHbz A000\n"
                              "    .mod atp1 string -1 -2147483648 7 TRIGSTR_012\n"
                              "  .endUnit\n"
                              "\n  .unit Aloc A001\n"
                              "  .endUnit\n")));
}

TEST(ObjectTables, FilterModeWritesUnitsWithoutModifications) {
  // With filter mode on, the text side does not parse .mod lines at all. An empty one and one with
  // a wrong type word both pass, and every unit is written with a modification count of 0.
  std::string text = customUnitsText(
      "\n  .unit hfoo h000\n"
      "    .mod\n"
      "    .mod unam Int not even a number\n"
      "    .mod uhpm int 0 420\n"
      "  .endUnit\n",
      "\n  .unit hpea h001\n  .endUnit\n");
  std::string expected =
      Bytes().i32(2).i32(1).id("hfoo").id("h000").i32(0).i32(1).id("hpea").id("h001").i32(0);
  Conversion back = toBinary<TextToCustomUnitsConverter>(text, true);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, expected);

  // The abilities converter does the same with a .mod line that would lack all its arguments.
  std::string abilities = abilitiesText("", "\n  .unit hfoo h000\n    .mod x\n  .endUnit\n"
                                            "\n  .unit hpea h001\n  .endUnit\n");
  expected = Bytes().i32(2).i32(0).i32(2).id("hfoo").id("h000").i32(0).id("hpea").id("h001")
                 .i32(0);
  back = toBinary<TextToAbilitiesConverter>(abilities, true);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, expected);
}

TEST(ObjectTables, BinaryFailuresNameTheOffset) {
  // Each message names the offset where reading stopped, after the bytes that were read. unit is
  // version, standard count 1, hfoo h000 and a modification count of 1, so a field id ends at 24
  // and its type at 28. A count of two bytes stops at 6, and "hf" stops getID at 10. Unknown types
  // stop at 28, "Foot" without a zero byte at 32, and two bytes of a real at 30. A value without
  // end marker stops at 32; with the marker present, the missing new table count stops at 36.
  const std::string unit = Bytes().i32(2).i32(1).id("hfoo").id("h000").i32(1);  // 20 bytes
  struct Case {
    std::string table;
    const char* message;
  } cases[] = {
      {Bytes().i32(2).raw(std::string("\1\0", 2)), "Read failure, input file offset: 6 (0x6)"},
      {Bytes().i32(2).i32(1).raw("hf"), "getID read failure, input file offset: 10 (0xa)"},
      {unit + Bytes().id("unam").i32(22).bytes(),
       "Unknown mod type 22, input file offset: 28 (0x1c)"},
      {unit + Bytes().id("unam").i32(-1).i32(0).bytes(),
       "Unknown mod type -1, input file offset: 28 (0x1c)"},
      {unit + Bytes().id("unam").i32(3).raw("Foot").bytes(),
       "Unexpected end-of-file while getting mod, input file offset: 32 (0x20)"},
      {unit + Bytes().id("ua1c").i32(1).raw(std::string(2, '\0')).bytes(),
       "getFloat read failure, input file offset: 30 (0x1e)"},
      {unit + Bytes().id("uhpm").i32(0).i32(5).bytes(),
       "Read failure, input file offset: 32 (0x20)"},
      {unit + Bytes().id("uhpm").i32(0).i32(5).i32(0).bytes(),
       "Read failure, input file offset: 36 (0x24)"},
  };
  for (const Case& c : cases) {
    Conversion text = toText<CustomUnitsToTextConverter>(c.table);
    EXPECT_TRUE(text.failed) << c.message;
    EXPECT_EQ(text.error, c.message);
  }
  // The abilities record refuses its type before the extra integers.
  Conversion abilities = toText<AbilitiesToTextConverter>(
      unit + Bytes().id("alev").i32(22).i32(1).i32(1).bytes());
  EXPECT_EQ(abilities.error, "Unknown mod type 22, input file offset: 28 (0x1c)");
  // Type 0 is accepted and level 1 is read, so the missing data stops reading at 32.
  abilities = toText<AbilitiesToTextConverter>(unit + Bytes().id("alev").i32(0).i32(1).bytes());
  EXPECT_EQ(abilities.error, "Read failure, input file offset: 32 (0x20)");
}

TEST(ObjectTables, TextFailuresNameTheLine) {
  struct Case {
    std::string mod;
    std::string message;
  } cases[] = {
      {"    .mod unam Int 0 5", "Unexpected string Int"},
      {"    .mod uhpmx int 0 5", "ID uhpmx too long"},
      {"    .mod uhpmxyzw int 0 5", "getString buffer overflow, maxchars is 8"},
      {"    .mod uhpm int", "Failed to find expected argument"},
      {"    .mod uhpm int 0", "Failed to find expected argument"},
      {"    .mod uhpm int zero 5", "Failed to get long argument"},
      {"    .mod ua1c real 0 fast", "Failed to get float argument"},
      {"    .mod uhpm " + std::string(1024, 'i') + " 0 5",
       "getString buffer overflow, maxchars is 1024"},
      {"  .endTable", "Unexpected tag .endTable"},
      {"    .unit hfoo h001", "Unexpected tag .unit"},
  };
  for (const Case& c : cases) {
    Conversion back = toBinary<TextToCustomUnitsConverter>(unitsTextWithMod(c.mod));
    EXPECT_TRUE(back.failed) << c.mod;
    EXPECT_EQ(back.error, c.message + ", line 17: " + c.mod);
  }

  Conversion outside = toBinary<TextToCustomUnitsConverter>(
      customUnitsText("    .mod uhpm int 0 5\n", ""));
  EXPECT_EQ(outside.error, "Unexpected tag .mod, line 9:     .mod uhpm int 0 5");
  Conversion cut = toBinary<TextToCustomUnitsConverter>(
      customUnitsText("", "").substr(0, customUnitsText("", "").find(".endSection")));
  EXPECT_EQ(cut.error, "Unexpected EOF while getting line, line 18: ");
}

// The end marker stands before the value in text: a .mod line in the
// custom units form lacks two numbers for an ability.
TEST(ObjectTables, AbilitiesNeedSixArguments) {
  // An abilities .mod line needs type, level, data, end marker and value. "int 0 420" and "int 1
  // 2" run out of arguments, and in "string 0 Footman" the word Footman stands where a number
  // must.
  struct Case {
    const char* mod;
    const char* message;
  } cases[] = {
      {"    .mod uhpm int 0 420", "Failed to find expected argument"},
      {"    .mod unam string 0 Footman", "Failed to get long argument"},
      {"    .mod alev int 1 2", "Failed to find expected argument"},
  };
  for (const Case& c : cases) {
    std::string text = abilitiesText("", std::string("\n  .unit hfoo h000\n") + c.mod +
                                             "\n  .endUnit\n");
    Conversion back = toBinary<TextToAbilitiesConverter>(text);
    EXPECT_EQ(back.error, std::string(c.message) + ", line 17: " + c.mod);
  }
}

TEST(ObjectTables, EachTableRequiresItsOwnSectionWord) {
  Conversion units = toBinary<TextToCustomUnitsConverter>(kAbilitiesText);
  EXPECT_EQ(units.error,
            "Expected CustomUnits, got Abilities, line 5: .section Abilities (war3map.w3a)");
  EXPECT_TRUE(units.output.empty());
  Conversion abilities = toBinary<TextToAbilitiesConverter>(kUnitsText);
  EXPECT_EQ(abilities.error,
            "Expected Abilities, got CustomUnits, line 5: .section CustomUnits (war3map.w3u)");

  std::string wrongEnd = kUnitsText;
  // 23 characters are ".endSection CustomUnits", so the section word becomes Custom while the file
  // name in parentheses stays.
  wrongEnd.replace(wrongEnd.find(".endSection CustomUnits"), 23, ".endSection Custom");
  units = toBinary<TextToCustomUnitsConverter>(wrongEnd + "anything after it");
  // The line number depends on kUnitsText, so only the start and end of the message are compared.
  EXPECT_EQ(units.error.substr(0, 39), "Expected CustomUnits, got Custom, line ");
  const std::string lineEnd = ": .endSection Custom (war3map.w3u)";
  EXPECT_EQ(units.error.substr(units.error.size() - lineEnd.size()), lineEnd);
  // Everything was written before the last line failed.
  EXPECT_EQ(units.output, kUnitsTable);

  // Nothing after a correct .endSection is read, so a second .section line does no harm.
  units = toBinary<TextToCustomUnitsConverter>(kUnitsText + ".section garbage\n");
  ASSERT_FALSE(units.failed) << units.error;
}

// What was written before a failure stays, counts still open keeping their
// zero placeholders.
TEST(ObjectTables, FailureKeepsPartialOutput) {
  std::string text = customUnitsText(
      "\n  .unit hfoo h000\n"
      "    .mod uhpm int 0 420\n"
      "    .mod unam Int 0 Footman\n"
      "  .endUnit\n",
      "");
  Conversion back = toBinary<TextToCustomUnitsConverter>(text);
  EXPECT_EQ(back.error, "Unexpected string Int, line 12:     .mod unam Int 0 Footman");
  // Only the first modification is complete. Both counts are still the zeros written ahead of
  // their records, and unam's id is already written when its type word fails.
  EXPECT_EQ(back.output, std::string(Bytes()
                                         .i32(2)
                                         .i32(0)
                                         .id("hfoo").id("h000").i32(0)
                                         .id("uhpm").i32(0).i32(420).i32(0)
                                         .id("unam")));

  // The second modification's string has no zero byte. 20 bytes of header and unit, 24 for alev
  // and 16 for atp1's id, type, level and data put the string at 60, and its nine bytes run out at
  // 69.
  Conversion partial = toText<AbilitiesToTextConverter>(
      Bytes().i32(2).i32(1).id("AHbz").id("A000").i32(2)
          .id("alev").i32(0).i32(0).i32(0).i32(3).i32(0)
          .id("atp1").i32(3).i32(1).i32(0).raw("TRIGSTR_0"));
  EXPECT_EQ(partial.error,
            "Unexpected end-of-file while getting mod, input file offset: 69 (0x45)");
  // The text stops after alev: nothing of atp1 is printed, nor any closing line.
  EXPECT_EQ(partial.output, dos("//\n// Warcraft 3 Abilities File\n//\n\n"
                                ".section Abilities (war3map.w3a)\n.version 2\n\n"
                                ".standardTable\n\n  .unit AHbz A000\n"
                                "    .mod alev int 0 0 0 3\n"));
}

// A table's opening line is printed once its unit count has been read, so a
// file that ends at a count leaves the text without that table's line.
TEST(ObjectTables, TableLinesFollowTheirCounts) {
  const std::string top = "//\n// Warcraft 3 Custom Units File\n//\n\n"
                          ".section CustomUnits (war3map.w3u)\n.version 2\n\n";
  // Only the version is present, so reading the standard count fails at 4 and the text is the
  // heading alone.
  Conversion noStandard = toText<CustomUnitsToTextConverter>(Bytes().i32(2));
  EXPECT_EQ(noStandard.error, "Read failure, input file offset: 4 (0x4)");
  EXPECT_EQ(noStandard.output, dos(top));

  // An empty standard table and one byte of the new count: the text gets the standard table and
  // the separator, but no .newTable line.
  Conversion noNew = toText<CustomUnitsToTextConverter>(Bytes().i32(2).i32(0).raw("\1"));
  EXPECT_EQ(noNew.error, "Read failure, input file offset: 9 (0x9)");
  EXPECT_EQ(noNew.output,
            dos(top + ".standardTable\n\n.endTable\n\n" + kSeparator + "\n"));
}

// ---------------------------------------------------------------- programs

struct Pair {
  // Program names for the two directions, the default file names they use without arguments, and
  // the fixtures they run on.
  const char* toText;
  const char* toBinary;
  const char* binaryFile;
  const char* textFile;
  std::string table;
  std::string text;
  std::string filtered;       // the text of table in filter mode
  std::size_t standardBytes;  // version and standard table
};

// kUnitsTable's version and standard table take 72 bytes: 4 for the version, 4 for the count, 8
// for the ids, 4 for the modification count, 20 for unam, and 16 each for uhpm and ua1c. The
// abilities standard table is only its count, so 8. No units modification holds a trigger string,
// so the units filtered text keeps the two .unit blocks only.
std::vector<Pair> pairs() {
  return {
      {"customunits2txt", "txt2customunits", "war3map.w3u", "CustomUnits.txt", kUnitsTable,
       kUnitsText,
       customUnitsText("\n  .unit hfoo <NONE>\n  .endUnit\n",
                       "\n  .unit hfoo h000\n  .endUnit\n"),
       72},
      {"abilities2txt", "txt2abilities", "war3map.w3a", "Abilities.txt", kAbilitiesTable,
       kAbilitiesText,
       abilitiesText("",
                     "\n  .unit AHbz A000\n"
                     "    .mod atp1 string -1 -2147483648 7 TRIGSTR_012\n"
                     "  .endUnit\n"
                     "\n  .unit Aloc A001\n"
                     "  .endUnit\n"),
       8},
  };
}

TEST(ObjectTablePrograms, ArgumentsPickPathsAndFilterMode) {
  for (const Pair& p : pairs()) {
    ScratchDir dir;
    // The table sits both under the default input name and as in.bin, so every argument list reads
    // the same bytes.
    dir.write(p.binaryFile, p.table);
    dir.write("in.bin", p.table);

    // None, one or four arguments: the default paths, no filter.
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, {"in.bin"}, {"in.bin", "out.txt", "f", "g"}}) {
      ProgramRun run = runProgram(p.toText, args, dir.path());
      EXPECT_EQ(run.status, 0) << p.toText << " " << args.size() << ": " << run.stdErr;
      EXPECT_EQ(run.stdErr, "");
      EXPECT_EQ(dir.read(p.textFile), dos(p.text)) << p.toText << " " << args.size();
      // Even when out.txt is named among four arguments, it is never created.
      EXPECT_FALSE(dir.exists("out.txt"));
    }

    ProgramRun plain = runProgram(p.toText, {"in.bin", "plain.txt"}, dir.path());
    EXPECT_EQ(plain.status, 0) << plain.stdErr;
    EXPECT_EQ(dir.read("plain.txt"), dos(p.text));
    // Any third argument, here --whatever, turns on filter mode.
    ProgramRun filtered = runProgram(p.toText, {"in.bin", "filtered.txt", "--whatever"}, dir.path());
    EXPECT_EQ(filtered.status, 0) << filtered.stdErr;
    EXPECT_EQ(dir.read("filtered.txt"), dos(p.filtered)) << p.toText;

    // The unfiltered text converts back to the original table.
    ProgramRun back = runProgram(p.toBinary, {"plain.txt", "back.bin"}, dir.path());
    EXPECT_EQ(back.status, 0) << back.stdErr;
    EXPECT_EQ(dir.read("back.bin"), p.table) << p.toBinary;

    // A third argument makes the text side drop every modification.
    ProgramRun dropped = runProgram(p.toBinary, {"plain.txt", "dropped.bin", ""}, dir.path());
    EXPECT_EQ(dropped.status, 0) << dropped.stdErr;
    ProgramRun again = runProgram(p.toText, {"dropped.bin", "dropped.txt"}, dir.path());
    EXPECT_EQ(again.status, 0) << again.stdErr;
    // dropped.bin holds every unit with no modifications, so its text is the filtered text with
    // each .mod line removed.
    std::string withoutMods = dos(p.filtered);
    // Each pass erases one .mod line up to and including its newline.
    for (std::size_t at; (at = withoutMods.find("    .mod")) != std::string::npos;) {
      withoutMods.erase(at, withoutMods.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(dir.read("dropped.txt"), withoutMods) << p.toBinary;

    // Without arguments the text-to-table program reads the default text file and writes the
    // default table name.
    dir.write(p.textFile, dos(p.text));
    ProgramRun defaults = runProgram(p.toBinary, {}, dir.path());
    EXPECT_EQ(defaults.status, 0) << defaults.stdErr;
    EXPECT_EQ(dir.read(p.binaryFile), p.table);
  }
}

TEST(ObjectTablePrograms, FailuresEndWithStatusOne) {
  for (const Pair& p : pairs()) {
    ScratchDir dir;
    dir.write("in.bin", p.table);
    // With no arguments the program looks for the default table, which is absent here, and fails
    // before making any text file.
    ProgramRun missing = runProgram(p.toText, {}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.stdErr, std::string("Failed to open ") + p.binaryFile + "!\n");
    EXPECT_FALSE(dir.exists(p.textFile));
    // A missing input is reported before the output is created, with filter mode on as well.
    missing = runProgram(p.toBinary, {"nothing.txt", "out.bin", "filter"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.stdErr, "Failed to open nothing.txt!\n");
    EXPECT_FALSE(dir.exists("out.bin"));

    // A table cut inside its first unit: the text keeps what was printed.
    dir.write("cut.bin", p.table.substr(0, 14));
    ProgramRun cut = runProgram(p.toText, {"cut.bin", "cut.txt", "filter"}, dir.path());
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.stdErr, "getID read failure, input file offset: 14 (0xe)\n");
    // The text printed before the failure stays, up to the first unit line.
    EXPECT_EQ(dir.read("cut.txt"), dos(p.text.substr(0, p.text.find("\n  .unit"))));

    // Text cut before .newTable ends while a line is still expected. The table written so far is
    // the version and the standard table.
    dir.write("bad.txt", dos(p.text.substr(0, p.text.find(".newTable"))));
    ProgramRun bad = runProgram(p.toBinary, {"bad.txt", "bad.bin"}, dir.path());
    EXPECT_EQ(bad.status, 1);
    // Only the part before the comma is compared, since the line number differs between the two
    // texts.
    EXPECT_EQ(bad.stdErr.substr(0, bad.stdErr.find(',')), "Unexpected EOF while getting line");
    EXPECT_EQ(dir.read("bad.bin"), p.table.substr(0, p.standardBytes));

    // An output that cannot take the text is no success, although convert()
    // closes it itself.
    if (fileExists("/dev/full")) {
      ProgramRun full = runProgram(p.toText, {"in.bin", "/dev/full"}, dir.path());
      EXPECT_EQ(full.status, 1);
      EXPECT_EQ(full.stdErr, "Failed to write /dev/full!\n");
    }
  }
}

// ------------------------------------------------------------------ corpus

// Runs both tables of every map through text and back. A table of the
// classic layout (versions 1 and 2) survives byte for byte except for reals
// that six decimals do not render exactly; their text is the same, so the
// second trip is exact. Every table of the corpus has its row here, so a map
// added later needs a look at what the programs make of it.
TEST(ObjectTablesCorpus, RealMapsThroughTextAndBack) {
  std::vector<std::string> maps = corpusMaps();
  // Without corpus maps the test is skipped rather than failed.
  if (maps.empty()) GTEST_SKIP() << "no corpus";
  // One row per map and table.
  struct Expected {
    const char* map;
    const char* file;
    const char* toTextError;    // standard error of the table-to-text program, "" for none
    const char* toBinaryError;  // the same for the text-to-table program on that text
    int inexactReals;
    int triggerStrings;  // modifications the filter keeps
  } expectations[] = {
      {"mpq-test", "war3map.w3u", "", "", 5, 159},
      {"mpq-test", "war3map.w3a", "", "", 0, 205},
      {"reforged-131-rpg", "war3map.w3u", "", "", 0, 9},
      // Version 3 (1.33 and later) holds a set count (1) and a set flag (0)
      // before an object's modification count. The classic layout takes the
      // set count for the modification count, the flag for a field id and
      // the modification count for the value type: 36 for the first custom
      // unit. In the abilities the first modification so read starts 8 bytes
      // early, and the reading never falls in step again until the custom
      // table's count (552) is taken for a value type.
      {"reforged-132-mcfc", "war3map.w3u", "Unknown mod type 36, input file offset: 32 (0x20)\n",
       "", 0, 0},
      {"reforged-132-mcfc", "war3map.w3a",
       "Unknown mod type 552, input file offset: 112 (0x70)\n", "", 0, 0},
      {"roc-blixels", "war3map.w3u", "", "", 0, 63},
      // Names and tooltips as plain strings: the filter keeps none.
      {"tft-doo-7-11", "war3map.w3u", "", "", 0, 0},
      {"tft-doo-7-11", "war3map.w3a", "", "", 0, 0},
      // The tooltip (utub) of Hapm holds CR LF line breaks, which break the
      // .mod line in the text: the string's second line "Unholy Aura" reads
      // as a tag, with its CR in the message.
      {"tft-footmen", "war3map.w3u", "",
       "Unexpected tag Unholy, line 641: Unholy Aura\r\n", 0, 0},
      {"tft-random-tables", "war3map.w3u", "", "", 9, 258},
      {"tft-random-tables", "war3map.w3a", "", "", 0, 1743},
      {"tribute-alliance", "war3map.w3u", "", "", 0, 75},
      {"tribute-alliance", "war3map.w3a", "", "", 33, 377},
  };
  // One flag per row, so a row whose table is never found fails at the end.
  std::vector<bool> seen(std::size(expectations));
  for (const std::string& map : maps) {
    for (const Pair& p : pairs()) {
      std::string original = corpusMap(map) + "/" + p.binaryFile;
      // A map without this table is skipped.
      if (!fileExists(original)) continue;
      SCOPED_TRACE(map + "/" + p.binaryFile);
      const Expected* expected = nullptr;
      for (std::size_t i = 0; i < std::size(expectations); ++i) {
        // Rows are matched by both map name and file name.
        if (map == expectations[i].map && std::string(p.binaryFile) == expectations[i].file) {
          expected = &expectations[i];
          seen[i] = true;
        }
      }
      if (!expected) {
        ADD_FAILURE() << "no expectation for this table";
        continue;
      }
      ScratchDir dir;
      // For a table the text program refuses, only the error is checked.
      if (*expected->toTextError) {
        // Filtered or not, the table is read the same way and fails alike.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{original, "table.txt"}, {original, "filtered.txt", "f"}}) {
          ProgramRun text = runProgram(p.toText, args, dir.path());
          EXPECT_EQ(text.status, 1) << args.size();
          EXPECT_EQ(text.stdErr, expected->toTextError);
        }
        continue;
      }
      // Table to text must succeed from here on.
      ProgramRun text = runProgram(p.toText, {original, "table.txt"}, dir.path());
      ASSERT_EQ(text.status, 0) << text.stdErr;
      ProgramRun back = runProgram(p.toBinary, {"table.txt", "back.bin"}, dir.path());
      // For a text that cannot be read back, only its error is checked.
      if (*expected->toBinaryError) {
        EXPECT_EQ(back.status, 1);
        EXPECT_EQ(back.stdErr, expected->toBinaryError);
      } else {
        ASSERT_EQ(back.status, 0) << back.stdErr;
        // Printing the rebuilt table must give the same text as the first print, which holds even
        // where reals changed, since they print alike.
        ProgramRun second = runProgram(p.toText, {"back.bin", "second.txt"}, dir.path());
        ASSERT_EQ(second.status, 0) << second.stdErr;
        EXPECT_EQ(dir.read("second.txt"), dir.read("table.txt"));

        std::string before = readFile(original);
        std::string after = dir.read("back.bin");
        // A rebuilt table may differ only inside values, never in length.
        ASSERT_EQ(after.size(), before.size());
        // A differing byte counts once and the next three are skipped, so one real with several
        // changed bytes counts once.
        int differing = 0;
        for (std::size_t at = 0; at < before.size(); ++at) {
          if (before[at] != after[at]) {
            ++differing;
            at += 3;  // one real: a value is followed by its end marker
          }
        }
        EXPECT_EQ(differing, expected->inexactReals);
      }

      // Filter mode must succeed on every table that printed.
      ProgramRun filtered = runProgram(p.toText, {original, "filtered.txt", "filter"}, dir.path());
      ASSERT_EQ(filtered.status, 0) << filtered.stdErr;
      std::string filteredText = dir.read("filtered.txt");
      std::size_t mods = 0;
      // Each .mod line of the filtered text must be a string modification holding TRIGSTR_.
      for (std::size_t at = 0; (at = filteredText.find("\n    .mod ", at)) != std::string::npos;
           ++at) {
        std::string line = filteredText.substr(at + 1, filteredText.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(" string "), std::string::npos) << line;
        EXPECT_NE(line.find(" TRIGSTR_"), std::string::npos) << line;
        ++mods;
      }
      EXPECT_EQ(mods, static_cast<std::size_t>(expected->triggerStrings));
      // The filtered text read back with a third argument drops all modifications.
      ProgramRun dropped = runProgram(p.toBinary, {"filtered.txt", "dropped.bin", "f"}, dir.path());
      ASSERT_EQ(dropped.status, 0) << dropped.stdErr;
      std::size_t units = countLines(filteredText, "  .unit ");
      // Such a table is 12 bytes of version and two counts, plus 12 bytes for each unit line: two
      // identifiers and a zero count.
      EXPECT_EQ(dir.read("dropped.bin").size(), 12 + 12 * units);
    }
  }
  // Each row must have matched a table of the corpus.
  for (std::size_t i = 0; i < std::size(expectations); ++i) {
    EXPECT_TRUE(seen[i]) << "no " << expectations[i].map << "/" << expectations[i].file;
  }
}

}  // namespace
