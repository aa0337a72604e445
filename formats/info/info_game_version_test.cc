#include "formats/info/info_game_version.h"

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

TEST(InfoGameVersion, ReadFromTheFormatsThatRecordIt) {
  struct Case {
    std::string head;
    int version;
  } cases[] = {
      {Bytes().i32(31).i32(5).i32(6116).i32(1).i32(32).i32(1).i32(14604), 132},
      {Bytes().i32(33).i32(5).i32(6116).i32(2).i32(0).i32(3).i32(22988), 200},
      {Bytes().i32(28).i32(5).i32(6116).i32(1).i32(31).i32(1).i32(12164), 131},
      // Formats 18 and 25 hold no game version: the bytes after the editor
      // version are the map's name.
      {Bytes().i32(25).i32(5).i32(6052).str("Just another map").i32(0), -1},
      {Bytes().i32(31).i32(5).i32(6116).i32(1), -1},  // cut short
      {Bytes().i32(31).i32(5).i32(6116).i32(-1).i32(32), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(infoGameVersion(c.head), c.version);
}

}  // namespace
