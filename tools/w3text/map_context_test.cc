/*
 * Checks that the game version comes only from a war3map.w3i beside the converted file. A folder
 * without one gives -1 even when its parent folder holds one, and the older info file gives -1
 * too.
 */
#include "tools/w3text/map_context.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

// The game version comes from the war3map.w3i in the same folder as the
// file, never from one elsewhere.
TEST(MapContext, TheGameVersionOfTheMapInfoBesideTheFile) {
  ScratchDir dir;
  // One head serves every case, so each context's head can be compared with it.
  std::string head = Bytes().raw("W3do").i32(8).i32(11);
  dir.write("war3mapUnits.doo", head);
  dir.write("war3map.w3i", Bytes().i32(31).i32(5).i32(6116).i32(1).i32(32).i32(1).i32(14604));
  std::filesystem::create_directory(dir.file("alone"));
  dir.write("alone/war3map.doo", head);
  std::filesystem::create_directory(dir.file("old"));
  dir.write("old/war3map.doo", head);
  dir.write("old/war3map.w3i", Bytes().i32(25).i32(5).i32(6052).str("a map"));

  struct Case {
    std::string path;
    int gameVersion;
  } cases[] = {
      {dir.file("war3mapUnits.doo"), 132},
      {dir.file("alone/war3map.doo"), -1},
      {dir.file("old/war3map.doo"), -1},
  };
  for (const Case& c : cases) {
    FILE* input = std::fopen(c.path.c_str(), "rb");
    ASSERT_NE(input, nullptr);
    layout::FileContext context = mapFileContext(input, c.path);
    EXPECT_EQ(context.gameVersion, c.gameVersion) << c.path;
    EXPECT_EQ(context.head, head);
    // Building the context must not move the stream, since the conversion then reads the file from
    // its start.
    EXPECT_EQ(std::ftell(input), 0);
    std::fclose(input);
  }
}

}  // namespace
