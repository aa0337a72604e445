// The map info file of every editor through its editor text and back.
#include "formats/info/info_layout.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// A map info file of the given format, in parts, so that a test can end it
// early or swap a list. Every field a format has holds a value of its own.
struct InfoParts {
  std::string settings;  // from the format to the last field before the players
  std::string players;   // count and records, each list alike
  std::string forces;
  std::string upgrades;
  std::string techs;
  std::string unitTables;
  std::string itemTables;  // empty for format 18
  std::string trailing;    // the script language after the tables (26, 27)

  // The parts join in the order the layout reads them, so a test can stop after any part, as
  // protected maps do.
  std::string file() const {
    return settings + players + forces + upgrades + techs + unitTables + itemTables + trailing;
  }
};

// Fields are appended in layout order, each under the same format test as the matching predicate
// in info_layout.cc; a change there needs the same change here and in the expected texts.
InfoParts infoParts(int format) {
  const bool frozenThrone = format >= 25;
  InfoParts parts;
  Bytes b;
  b.i32(format).i32(3).i32(6052);
  // Game 1.31.1, build 12164, which reads back as ".gameVersion 1 31 1 12164".
  if (format >= 27) b.i32(1).i32(31).i32(1).i32(12164);
  // The description holds a CR LF and double quotes, which force the escaped e"..." form in the
  // text.
  b.str("Map").str("Me").str("Two lines:\r\nsay \"hi\"").str("1-2");
  // Each bound is exact in a float, so six printed decimals read back to the same bits: -1.5
  // prints as -1.500000.
  for (float bound : {-1.5f, 2.25f, -3.0f, 4.0f, 0.5f, -0.25f, 1024.0f, -2048.0f}) b.f32(bound);
  b.i32(1).i32(2).i32(3).i32(4).i32(96).i32(64);
  // The flags go in through the signed writer but print unsigned: 0x80000000 + 0x10000 is
  // 2147483648 + 65536 = 2147549184. The tileset byte 'L' prints as 76.
  b.i32(static_cast<int32_t>(0x80010000u)).u8('L');  // flags, tileset
  if (frozenThrone) {
    b.i32(-1).str("Load.mdx");
  } else {
    b.i32(2);  // campaign background
  }
  b.str("Loading").str("Title").str("Sub");
  // The same four bytes are the game data set for The Frozen Throne (1, custom) and the loading
  // screen number for Reign of Chaos (4).
  b.i32(frozenThrone ? 1 : 4);  // game data set, or loading screen number
  if (frozenThrone) b.str("Pro.mdx");
  b.str("Once").str("PT").str("PS");
  if (frozenThrone) {
    b.i32(1).f32(100.0f).f32(2000.5f).f32(0.25f).u8(10).u8(20).u8(30).u8(255);
    // After the weather and sound environment come single bytes: the light environment 'W' prints
    // as 87, then the water tint 128 64 32 255.
    b.id("RAhr").str("Lordaeron").u8('W').u8(128).u8(64).u8(32).u8(255);
  }
  // Index 1 of the script language names, so it prints as lua.
  if (format >= 28) b.i32(1);  // Lua
  if (format >= 29) b.i32(3);
  if (format >= 30) b.i32(1);
  if (format >= 32) b.i32(3000).i32(5000);
  if (format >= 33) b.i32(1000);
  parts.settings = b;

  Bytes players;
  players.i32(2);
  // Controller 1 is index 1 of the controller names, human; the allies are the low then the high
  // mask, 0 and 2.
  players.i32(0).i32(1).i32(1).i32(1).str("Red").f32(-128.5f).f32(256.0f).i32(0).i32(2);
  if (format >= 31) players.i32(0).i32(2);
  // Controller 4 is rescuable; the quoted name takes the escaped form, and the allies mask -1
  // prints as 4294967295 because the masks are unsigned.
  players.i32(1).i32(4).i32(2).i32(0).str("\"Blue\"").f32(0).f32(0).i32(-1).i32(1);
  if (format >= 31) players.i32(0).i32(1);
  parts.players = players;
  parts.forces = Bytes().i32(1).i32(11).i32(-1).str("Force 1");
  // The second upgrade's availability 3 has no name, so it prints as the number 3 and reads back
  // as itself.
  parts.upgrades = Bytes().i32(2).i32(1).id("Rhme").i32(2).i32(1).i32(2).id("Rhar").i32(0).i32(3);
  parts.techs = Bytes().i32(1).i32(2).id("Hpal");
  // One table with the 3 column kinds 0 1 2 (unit, building, item), so each of its 2 rows holds a
  // chance and 3 identifiers; the four zero bytes print as <NONE>.
  parts.unitTables = Bytes()
                         .i32(1)
                         .i32(0).str("Creeps").i32(3).i32(0).i32(1).i32(2)
                         .i32(2)
                         .i32(50).id("nfor").raw(std::string(4, '\0')).id("ratc")
                         .i32(50).id("nogr").id("hbar").id("ckng");
  if (frozenThrone) {
    // Two tables: Drops, with a set of 2 items and then an empty set, and Empty, with no sets at
    // all. An empty list still writes its zero count.
    parts.itemTables = Bytes()
                           .i32(2)
                           .i32(0).str("Drops").i32(2)
                           .i32(2).i32(50).id("ckng").i32(50).id("ratc")
                           .i32(0)
                           .i32(1).str("Empty").i32(0);
  }
  // Formats 26 and 27 end with the trailing script language; 0 prints as jass.
  if (format == 26 || format == 27) parts.trailing = Bytes().i32(0);
  return parts;
}

// "offset 1234 (0x4d2)", as failures start.
std::string offsetText(std::size_t offset) {
  char text[64];
  // 64 bytes hold both forms of any size_t with room to spare.
  std::snprintf(text, sizeof text, "offset %zu (0x%zx)", offset, offset);
  return text;
}

const std::string kHeader = "//\n// Warcraft 3 Info File\n//\n\n.section Info (war3map.w3i)\n";
const std::string kEnd = "\n.endSection Info (war3map.w3i)\n\n";

// Format 25 up to the players.
const std::string kSettings25 =
    ".version 25 saves 3 editorRevision 6052\n"
    ".name \"Map\"\n"
    ".author \"Me\"\n"
    ".description e\"Two lines:\\r\\nsay \\\"hi\\\"\"\n"
    ".recommendedPlayers \"1-2\"\n"
    ".cameraBounds -1.500000 2.250000 -3.000000 4.000000 0.500000 -0.250000 1024.000000 "
    "-2048.000000\n"
    ".cameraComplements 1 2 3 4\n"
    ".playableArea width 96 height 64\n"
    ".flags 2147549184 tileset 76\n"
    ".loadingScreen background -1 model \"Load.mdx\"\n"
    ".loadingText \"Loading\"\n"
    ".loadingTitle \"Title\"\n"
    ".loadingSubtitle \"Sub\"\n"
    ".gameDataSet custom\n"
    ".prologuePath \"Pro.mdx\"\n"
    ".prologueText \"Once\"\n"
    ".prologueTitle \"PT\"\n"
    ".prologueSubtitle \"PS\"\n"
    ".fog 1 zRange 100.000000 2000.500000 density 0.250000 color 10 20 30 255\n"
    ".weather RAhr\n"
    ".soundEnvironment \"Lordaeron\"\n"
    ".lightEnvironment 87\n"
    ".waterTint 128 64 32 255\n";

// The player lines have no enemy masks, which only format 31 and later have; the tests of those
// formats add them by edits.
const std::string kPlayersToForces =
    "\n"
    ".players\n"
    "  .player 0 controller human race 1 fixed 1 name \"Red\" start -128.500000 256.000000 "
    "allies 0 2\n"
    "  .player 1 controller rescuable race 2 fixed 0 name e\"\\\"Blue\\\"\" start 0.000000 "
    "0.000000 allies 4294967295 1\n"
    ".endPlayers\n"
    "\n"
    ".forces\n"
    "  .force flags 11 playerMask 4294967295 name \"Force 1\"\n"
    ".endForces\n";

const std::string kUpgrades =
    "\n"
    ".upgrades\n"
    "  .upgrade playerMask 1 id Rhme level 2 availability available\n"
    "  .upgrade playerMask 2 id Rhar level 0 availability 3\n"
    ".endUpgrades\n";

const std::string kTechsAndTables =
    "\n"
    ".techs\n"
    "  .tech playerMask 2 id Hpal\n"
    ".endTechs\n"
    "\n"
    ".unitTables\n"
    "  .unitTable 0 name \"Creeps\" columns unit building item\n"
    "    .row chance 50 nfor <NONE> ratc\n"
    "    .row chance 50 nogr hbar ckng\n"
    ".endUnitTables\n";

// The second set is empty and prints as a bare .itemSet line; the Empty table prints with no
// .itemSet lines.
const std::string kItemTables =
    "\n"
    ".itemTables\n"
    "  .itemTable 0 name \"Drops\"\n"
    "    .itemSet\n"
    "      .item chance 50 id ckng\n"
    "      .item chance 50 id ratc\n"
    "    .itemSet\n"
    "  .itemTable 1 name \"Empty\"\n"
    ".endItemTables\n";

// The whole text of format 25; the tests of the later formats edit this text.
const std::string kText25 =
    kHeader + kSettings25 + kPlayersToForces + kUpgrades + kTechsAndTables + kItemTables + kEnd;

void expectBothWays(const std::string& file, const std::string& text) {
  LayoutRun toText = layoutToText(kInfoLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.output, dos(text));
  // The reader gets the text without dos while the writer's output only matches in dos form, so
  // the reader takes both line endings.
  LayoutRun back = textToLayout(kInfoLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, file);
}

using Edits = std::vector<std::pair<std::string, std::string>>;

// Edits apply in order to the running text, so a later edit sees what the earlier ones made.
std::string edited(std::string text, const Edits& edits) {
  for (const auto& [from, to] : edits) text = replaced(text, from, to);
  return text;
}

TEST(InfoLayout, FrozenThroneSettingsListsAndRandomTables) {
  expectBothWays(infoParts(25).file(), kText25);
}

// Reign of Chaos: a campaign background and a loading screen number where
// later formats have the loading screen and the game data set; no prologue
// path, fog, weather, sound, lighting or water; no random item tables.
TEST(InfoLayout, ReignOfChaos) {
  std::string text = kHeader +
      ".version 18 saves 3 editorRevision 6052\n"
      ".name \"Map\"\n"
      ".author \"Me\"\n"
      ".description e\"Two lines:\\r\\nsay \\\"hi\\\"\"\n"
      ".recommendedPlayers \"1-2\"\n"
      ".cameraBounds -1.500000 2.250000 -3.000000 4.000000 0.500000 -0.250000 1024.000000 "
      "-2048.000000\n"
      ".cameraComplements 1 2 3 4\n"
      ".playableArea width 96 height 64\n"
      ".flags 2147549184 tileset 76\n"
      ".campaignBackground 2\n"
      ".loadingText \"Loading\"\n"
      ".loadingTitle \"Title\"\n"
      ".loadingSubtitle \"Sub\"\n"
      ".loadingScreenNumber 4\n"
      ".prologueText \"Once\"\n"
      ".prologueTitle \"PT\"\n"
      ".prologueSubtitle \"PS\"\n" +
      kPlayersToForces + kUpgrades + kTechsAndTables + kEnd;
  expectBothWays(infoParts(18).file(), text);
}

// Each later format against format 25: what it adds, where the file has it.
TEST(InfoLayout, FormatsOfTheLaterEditors) {
  // The game version line goes right after the line that ends at editorRevision 6052.
  const std::pair<std::string, std::string> gameVersion = {
      "editorRevision 6052\n", "editorRevision 6052\n.gameVersion 1 31 1 12164\n"};
  const std::pair<std::string, std::string> trailing = {
      ".endItemTables\n", ".endItemTables\n\n.trailingScriptLanguage jass\n"};
  const std::pair<std::string, std::string> enemies[] = {
      {"allies 0 2\n", "allies 0 2 enemies 0 2\n"},
      {"allies 4294967295 1\n", "allies 4294967295 1 enemies 0 1\n"}};
  // Lines go after the water tint, the last settings line of format 25. The fog line also ends in
  // 255, but only the water tint line is followed by a blank line and .players.
  auto after = [](const std::string& lines) {
    return std::pair<std::string, std::string>{"255\n\n.players", "255\n" + lines + "\n.players"};
  };
  struct Case {
    int format;
    Edits edits;
  } cases[] = {
      {26, {trailing}},
      {27, {gameVersion, trailing}},
      {28, {gameVersion, after(".scriptLanguage lua\n")}},
      {29, {gameVersion, after(".scriptLanguage lua\n.graphicsModes 3\n")}},
      {30, {gameVersion, after(".scriptLanguage lua\n.graphicsModes 3\n.gameDataVersion 1\n")}},
      {31,
       {gameVersion, after(".scriptLanguage lua\n.graphicsModes 3\n.gameDataVersion 1\n"),
        enemies[0], enemies[1]}},
      {32,
       {gameVersion,
        after(".scriptLanguage lua\n.graphicsModes 3\n.gameDataVersion 1\n"
              ".cameraZoom default 3000 max 5000\n"),
        enemies[0], enemies[1]}},
      {33,
       {gameVersion,
        after(".scriptLanguage lua\n.graphicsModes 3\n.gameDataVersion 1\n"
              ".cameraZoom default 3000 max 5000 min 1000\n"),
        enemies[0], enemies[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string text = edited(kText25, c.edits);
    // The version is set after the edits, none of which touch ".version 25".
    text = replaced(text, ".version 25", ".version " + std::to_string(c.format));
    expectBothWays(infoParts(c.format).file(), text);
  }
}

// Protected maps stop after the forces, mostly with a byte 0xFF, or after
// the upgrades; the file comes back ending where it ended.
TEST(InfoLayout, ProtectedMapsEndAfterTheForcesOrTheUpgrades) {
  const InfoParts parts = infoParts(25);
  // Settings, players and forces make the shortest file the layout takes, since the upgrades and
  // techs are the only lists marked mayEndHere.
  const std::string toForces = parts.settings + parts.players + parts.forces;
  const std::string text = kHeader + kSettings25 + kPlayersToForces;
  // A file that ends at the forces still prints .truncated, with any 0xFF as a one-byte tail; one
  // that ends after the upgrades prints them before .truncated.
  struct Case {
    std::string file;
    std::string text;
    int64_t tailBytes;
  } cases[] = {
      {toForces + "\xff", text + "\n.truncated\n\n.tail ff\n" + kEnd, 1},
      {toForces + parts.upgrades, text + kUpgrades + "\n.truncated\n" + kEnd, 0},
      {toForces + parts.upgrades + "\xff", text + kUpgrades + "\n.truncated\n\n.tail ff\n" + kEnd,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutRun toText = layoutToText(kInfoLayout, c.file);
    ASSERT_FALSE(toText.failed) << toText.error;
    EXPECT_EQ(toText.output, dos(c.text));
    EXPECT_EQ(toText.tailBytes, c.tailBytes);
    LayoutRun back = textToLayout(kInfoLayout, c.text);
    ASSERT_FALSE(back.failed) << back.error;
    EXPECT_EQ(back.output, c.file);
  }
}

TEST(InfoLayout, BytesAfterTheLastFieldAreCarried) {
  // Format 31 ends with the item tables and has no trailing group, so the two extra bytes print as
  // .tail 0102.
  std::string file = infoParts(31).file() + "\x01\x02";
  LayoutRun toText = layoutToText(kInfoLayout, file);
  ASSERT_FALSE(toText.failed) << toText.error;
  EXPECT_EQ(toText.tailBytes, 2);
  EXPECT_NE(toText.output.find(dos(".endItemTables\n\n.tail 0102\n\n.endSection")),
            std::string::npos)
      << toText.output;
  EXPECT_EQ(textToLayout(kInfoLayout, toText.output).output, file);
}

TEST(InfoLayout, FilesThatFitNoLayoutNameTheFieldOffsetAndFormat) {
  const InfoParts parts = infoParts(25);
  // Up to the techs: the unit tables are not optional, so the reader fails at their count, at an
  // offset equal to this length.
  const std::string toTechs =
      parts.settings + parts.players + parts.forces + parts.upgrades + parts.techs;
  // Format 24 falls between 18 and 25, and 34 lies past 33, so both fail at offset 0. A single
  // 0xFF after the settings is too short for the players' four-byte count.
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {Bytes().i32(24).i32(3).i32(6052),
       "offset 0 (0x0): version: 24 is not one the editors wrote (18 or 25 to 33) "
       "(Info version 24)"},
      {Bytes().i32(34).i32(3).i32(6052),
       "offset 0 (0x0): version: 34 is not one the editors wrote (18 or 25 to 33) "
       "(Info version 34)"},
      // Only the upgrades and the techs may be missing.
      {parts.settings + "\xff",
       offsetText(parts.settings.size()) +
           ": the count of players: the file ends inside the count of this list "
           "(Info version 25)"},
      {toTechs,
       offsetText(toTechs.size()) +
           ": the count of unit tables: the file ends inside the count of this list "
           "(Info version 25)"},
  };
  for (const Case& c : cases) {
    LayoutRun run = layoutToText(kInfoLayout, c.file);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.output, "");
  }
}

// The counts come from the lines: a column taken out of a random unit table
// and a row added give a consistent file.
TEST(InfoLayout, EditedTextsGiveConsistentFiles) {
  // Taking out the building column leaves two, and each row's identifiers shrink to match. A third
  // row is added and an item dropped, and the reader recounts them all.
  std::string text =
      edited(kText25, {{"columns unit building item", "columns unit item"},
                       {"nfor <NONE> ratc", "nfor ratc"},
                       {"nogr hbar ckng\n", "nogr ckng\n    .row chance 0 n000 I000\n"},
                       {"      .item chance 50 id ratc\n", ""}});
  InfoParts parts = infoParts(25);
  // A column count of 2 with the kinds 0 and 2, a row count of 3, and two identifiers in each row.
  parts.unitTables = Bytes()
                         .i32(1)
                         .i32(0).str("Creeps").i32(2).i32(0).i32(2)
                         .i32(3)
                         .i32(50).id("nfor").id("ratc")
                         .i32(50).id("nogr").id("ckng")
                         .i32(0).id("n000").id("I000");
  // The first set now counts 1 item.
  parts.itemTables = Bytes()
                         .i32(2)
                         .i32(0).str("Drops").i32(2)
                         .i32(1).i32(50).id("ckng")
                         .i32(0)
                         .i32(1).str("Empty").i32(0);
  LayoutRun back = textToLayout(kInfoLayout, text);
  ASSERT_FALSE(back.failed) << back.error;
  EXPECT_EQ(back.output, parts.file());
}

TEST(InfoLayout, TextsThatDoNotFitNameTheLineAndTheField) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {replaced(kText25, ".version 25", ".version 24"),
       "line 6: version: 24 is not one the editors wrote (18 or 25 to 33)\n"
       "  .version 24 saves 3 editorRevision 6052"},
      // The players the editor recommends are a text, the player list is not.
      {replaced(kText25, ".recommendedPlayers", ".players"),
       "line 10: expected .recommendedPlayers here, found .players\n"
       "  .players \"1-2\""},
      {replaced(kText25, "availability available", "availability maybe"),
       "line 40: upgrade 1: availability: maybe is not one of off, available, researched or "
       "another number\n"
       "    .upgrade playerMask 1 id Rhme level 2 availability maybe"},
      // Each row holds as many identifiers as the table has columns.
      {replaced(kText25, "nfor <NONE> ratc", "nfor <NONE>"),
       "line 50: unit table 1, row 1: identifiers: the line ends where an identifier was "
       "expected\n"
       "      .row chance 50 nfor <NONE>"},
      {replaced(kText25, "nogr hbar ckng", "nogr hbar ckng hfoo"),
       "line 51: unit table 1, row 2: unexpected hfoo after the last value of the line\n"
       "      .row chance 50 nogr hbar ckng hfoo"},
      {replaced(kText25, "\n.itemTables\n", "\n"),
       "line 54: expected .itemTables here, found .itemTable\n"
       "    .itemTable 0 name \"Drops\""},
  };
  // With the .itemTables opener gone, the reader meets .itemTable where the list's start should be
  // and names both lines.
  for (const Case& c : cases) {
    LayoutRun run = textToLayout(kInfoLayout, c.text);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.error, c.message);
  }
}

}  // namespace
