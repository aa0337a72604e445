// The regions file of every editor through its editor text and back.
#include "formats/regions/regions_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// The banner and section line that layoutToText writes before the version; kEnd closes the section
// after the list and any tail.
const std::string kHeader = "//\n// Warcraft 3 Regions File\n//\n\n.section Regions (war3map.w3r)\n";
const std::string kEnd = "\n.endSection Regions (war3map.w3r)\n\n";

// One region record in file order: the rectangle, name, creation number,
// weather, sound and the colour bytes blue, green, red, 255.
Bytes region(float left, float bottom, float right, float top, const std::string& name,
             int32_t number, const char (&weather)[5], const std::string& sound) {
  // Writes a record only up to the sound, so each caller appends the four colour bytes itself and
  // can cut a record short inside them.
  Bytes b;
  b.f32(left).f32(bottom).f32(right).f32(top).str(name).i32(number).id(weather).str(sound);
  return b;
}

TEST(RegionsLayout, VersionFiveRegionsInFileOrder) {
  // Version 5, a count of 2, then two records; the second holds edge values: a tiny real, an empty
  // name and sound, and four zero weather bytes.
  std::string file = Bytes()
                         .i32(5).i32(2)
                         .raw(region(-1024, -512.5f, 0, 256, "Spawn A", 3, "RAhr", "gg_snd_Rain"))
                         .u8(10).u8(20).u8(30).u8(255)
                         .raw(region(1e-7f, 0, 0.1f, 4096.75f, "", 0, "\0\0\0\0", ""))
                         .u8(0).u8(128).u8(255).u8(255);
  // 1e-7 prints as 1e-07 because six decimals would turn it into zero, and zero weather bytes
  // print as <NONE>.
  std::string text = dos(kHeader +
      ".version 5\n"
      "\n"
      ".regions\n"
      "  .region left -1024.000000 bottom -512.500000 right 0.000000 top 256.000000 "
      "name \"Spawn A\" id 3 weather RAhr sound \"gg_snd_Rain\" blue 10 green 20 red 30 alpha 255\n"
      "  .region left 1e-07 bottom 0.000000 right 0.100000 top 4096.750000 "
      "name \"\" id 0 weather <NONE> sound \"\" blue 0 green 128 red 255 alpha 255\n"
      ".endRegions\n" +
      kEnd);
  // Each direction must match exactly, so a field printed lossily or in the wrong order fails
  // either here or on the way back.
  LayoutRun toText = layoutToText(kRegionsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, text);
  LayoutRun back = textToLayout(kRegionsLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// The Reign of Chaos betas wrote versions 2 and 3 with the same record; no
// editor wrote any other.
TEST(RegionsLayout, BetaVersionsHaveTheSameRecord) {
  // knownVersion accepts 2 and 3 as well as 5, and the record layout does not depend on the
  // version.
  for (int version : {2, 3}) {
    std::string file = Bytes().i32(version).i32(1)
                           .raw(region(0, 0, 32, 32, "r", 1, "\0\0\0\0", "")).u8(1).u8(2).u8(3)
                           .u8(255);
    LayoutRun toText = layoutToText(kRegionsLayout, file);
    ASSERT_FALSE(toText.failed) << toText.error;
    // Searches for the body only, so the header and end of the text are not checked again here.
    EXPECT_NE(toText.output.find(dos(".version " + std::to_string(version) + "\n\n.regions\n"
        "  .region left 0.000000 bottom 0.000000 right 32.000000 top 32.000000 name \"r\" id 1 "
        "weather <NONE> sound \"\" blue 1 green 2 red 3 alpha 255\n.endRegions\n")),
              std::string::npos)
        << toText.output;
    EXPECT_EQ(textToLayout(kRegionsLayout, toText.output).output, file) << version;
  }
}

// Names with a double quote or a line break take the escaped form; sound
// and weather bytes that are not plain characters come back too, as do the
// bits of a real that six decimals cannot hold and a fourth colour byte
// other than 255.
TEST(RegionsLayout, UnusualValuesComeBackExactly) {
  // -0.0 keeps its sign bit, 1.0000001 needs a seventh decimal, and 123456.789 prints as
  // 123456.789062, the nearest float; the weather bytes are a, backslash, 0x01 and z.
  std::string file = Bytes()
                         .i32(5).i32(1)
                         .raw(region(-0.0f, 1.0000001f, 123456.789f, 2.5f, "say \"here\"\r\nnow",
                                     -7, "a\\\x01z", "Sound\\Ambient\\x.wav"))
                         .u8(0).u8(0).u8(0).u8(7);
  LayoutRun toText = layoutToText(kRegionsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  // The name takes the e"..." form because of its quote and line break; the sound keeps its
  // backslashes unescaped inside plain quotes.
  EXPECT_NE(toText.output.find(dos(
                "  .region left -0.000000 bottom 1.0000001 right 123456.789062 top 2.500000 "
                "name e\"say \\\"here\\\"\\r\\nnow\" id -7 weather a\\\\\\x01z "
                "sound \"Sound\\Ambient\\x.wav\" blue 0 green 0 red 0 alpha 7\n")),
            std::string::npos)
      << toText.output;
  LayoutRun back = textToLayout(kRegionsLayout, toText.output);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

// With a count of 0, the three bytes after the header belong to no field.
TEST(RegionsLayout, BytesAfterTheLastRegionAreCarried) {
  std::string file = Bytes().i32(5).i32(0).raw("\x01\x02\x03");
  LayoutRun toText = layoutToText(kRegionsLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  // The bytes left over are carried as hex on a .tail line, so the way back can rebuild them.
  EXPECT_EQ(toText.output,
            dos(kHeader + ".version 5\n\n.regions\n.endRegions\n\n.tail 010203\n" + kEnd));
  EXPECT_EQ(textToLayout(kRegionsLayout, toText.output).output, file);
}

// Offsets count from the start of the file; for example, the alpha offset is 8 header bytes + 16
// rectangle + 2 name + 4 id + 4 weather + 1 sound + 3 colour bytes = 38.
TEST(RegionsLayout, FilesThatFitNoLayoutNameTheFieldOffsetAndVersion) {
  struct Case {
    std::string file;
    const char* message;
  } cases[] = {
      {Bytes().i32(4).i32(0),
       "offset 0 (0x0): version: 4 is not one the editors wrote (2, 3 or 5) (Regions version 4)"},
      {Bytes().i32(6).i32(0),
       "offset 0 (0x0): version: 6 is not one the editors wrote (2, 3 or 5) (Regions version 6)"},
      {Bytes().i32(5).i32(1).raw(region(0, 0, 1, 1, "r", 1, "RAhr", "")).u8(1).u8(2).u8(3),
       "offset 38 (0x26): region 1: alpha: the file ends inside this field (Regions version 5)"},
      {Bytes().i32(5).i32(1).f32(0).f32(0).f32(1),
       "offset 20 (0x14): region 1: top: the file ends inside this field (Regions version 5)"},
      {Bytes().i32(5).i32(-2),
       "offset 4 (0x4): the count of regions: the count -2 is negative (Regions version 5)"},
  };
  // A failed conversion must leave the output empty as well as report the field, offset and
  // version.
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kRegionsLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.output, "");
  }
}

TEST(RegionsLayout, TextsThatDoNotFitNameTheLineAndTheField) {
  // No blank line follows the version and the section close omits the file name, so the parser
  // must accept both.
  const std::string start = kHeader + ".version 5\n.regions\n";
  const std::string end = ".endRegions\n.endSection Regions\n";
  const std::string line =
      "  .region left 0 bottom 0 right 1 top 1 name \"r\" id 1 weather <NONE> sound \"\" "
      "blue 1 green 2 red 3 alpha 255";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {kHeader + ".version 4\n.regions\n" + end,
       "line 6: version: 4 is not one the editors wrote (2, 3 or 5)\n  .version 4"},
      // The order of the classic form's colour is not the file's.
      {start + replaced(line, "blue 1 green 2 red 3", "red 3 green 2 blue 1") + "\n" + end,
       "line 8: region 1: blue: expected blue, found red\n"
       "    .region left 0 bottom 0 right 1 top 1 name \"r\" id 1 weather <NONE> sound \"\" "
       "red 3 green 2 blue 1 alpha 255"},
      {start + replaced(line, "alpha 255", "alpha 256") + "\n" + end,
       "line 8: region 1: alpha: 256 is not a whole number from 0 to 255\n"
       "    .region left 0 bottom 0 right 1 top 1 name \"r\" id 1 weather <NONE> sound \"\" "
       "blue 1 green 2 red 3 alpha 256"},
      {start + replaced(line, "weather <NONE>", "weather RAhrX") + "\n" + end,
       "line 8: region 1: weather: RAhrX is not an identifier (one to four characters, <NONE> "
       "or \\xHH escapes)\n"
       "    .region left 0 bottom 0 right 1 top 1 name \"r\" id 1 weather RAhrX sound \"\" "
       "blue 1 green 2 red 3 alpha 255"},
      {start + replaced(line, "name \"r\"", "name r") + "\n" + end,
       "line 8: region 1: name: a string must start with a double quote\n"
       "    .region left 0 bottom 0 right 1 top 1 name r id 1 weather <NONE> sound \"\" "
       "blue 1 green 2 red 3 alpha 255"},
      {start + line + "\n",
       "line 8: the text ends before .endRegions\n"
       "    .region left 0 bottom 0 right 1 top 1 name \"r\" id 1 weather <NONE> sound \"\" "
       "blue 1 green 2 red 3 alpha 255"},
  };
  // Only the error is compared, because these texts fail before any output matters.
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kRegionsLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
