#include "tools/w3text/file_kinds.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

TEST(FileKinds, TheKindComesFromTheFileName) {
  struct Case {
    const char* path;
    const char* section;  // nullptr: no kind
  } cases[] = {
      {"war3map.doo", "Doodads"},
      {"maps/x/WAR3MAP.DOO", "Doodads"},
      {"war3mapUnits.doo", "MapUnits"},
      {"war3map.w3i", "Info"},
      {"war3map.w3r", "Regions"},
      {"war3map.imp", "Imports"},
      {"war3map.w3u", "CustomUnits"},
      {"war3map.w3q", "CustomUpgrades"},
      // The object tables also by their extension alone.
      {"war3mapSkin.w3u", "CustomUnits"},
      {"x/war3mapSkin.W3A", "Abilities"},
      {"war3mapSkin.w3h", "CustomBuffs"},
      // Other names of the other kinds are not theirs.
      {"units.doo", nullptr},
      {"war3map.doo.bak", nullptr},
      {"war3map.w3i/war3map", nullptr},
      {".w3u", nullptr},
      // The trigger file, with its custom text file as its companion.
      {"maps/War3Map.wtg", "Triggers"},
      {"war3map.wct", nullptr},
  };
  for (const Case& c : cases) {
    const FileKind* kind = kindOfBinary(c.path);
    EXPECT_STREQ(kind ? kind->section : nullptr, c.section) << c.path;
  }
}

// Each name leads to one kind: a text goes back to the kind it came from,
// and no two kinds write their texts under one default name.
TEST(FileKinds, NamesAreTheKindsOwn) {
  std::set<std::string> textNames;
  for (const FileKind& kind : fileKinds()) {
    EXPECT_EQ(kindOfBinary(kind.binaryName), &kind) << kind.binaryName;
    EXPECT_EQ(kindOfSection(kind.section), &kind) << kind.section;
    EXPECT_TRUE(textNames.insert(kind.textName).second) << kind.textName;
    EXPECT_EQ(binaryOutputPaths(kind, "m/" + std::string(kind.binaryName)).size(),
              static_cast<std::size_t>(kind.binaryCount()));
  }
  EXPECT_EQ(kindOfSection("doodads"), nullptr);
}

TEST(FileKinds, ATableUnderAnotherNameGoesToATextOfItsOwn) {
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"maps/war3map.w3u", "CustomUnits.txt"},
      {"maps/WAR3MAP.W3U", "CustomUnits.txt"},
      {"maps/war3mapSkin.w3u", "war3mapSkin.w3u.txt"},
      {"war3map.doo", "Doodads.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultTextName(*kindOfBinary(c.path), c.path), c.text) << c.path;
  }
}

// The custom text file is read and compared when it is there, and always
// written (unless the conversion leaves it empty).
TEST(FileKinds, AnOptionalCompanionOnlyWhenItIsThere) {
  ScratchDir dir;
  const FileKind& triggers = *kindOfBinary("war3map.wtg");
  std::string wtg = dir.file("war3map.wtg");
  EXPECT_EQ(binaryPaths(triggers, wtg), (std::vector<std::string>{wtg}));
  EXPECT_EQ(binaryOutputPaths(triggers, wtg),
            (std::vector<std::string>{wtg, dir.file("war3map.wct")}));
  dir.write("war3map.wct", "");
  EXPECT_EQ(binaryPaths(triggers, wtg),
            (std::vector<std::string>{wtg, dir.file("war3map.wct")}));
}

}  // namespace
