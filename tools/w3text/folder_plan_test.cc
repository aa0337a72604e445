#include "tools/w3text/folder_plan.h"

#include <gtest/gtest.h>

namespace {

ArchiveFile file(const char* name, uint32_t block, bool named = true) {
  ArchiveFile result;
  result.name = name;
  result.block = block;
  result.named = named;
  return result;
}

// Files in the order they are planned, each with the path it gets and
// whether that is its own name.
TEST(FolderPlan, EachFileUnderItsNameOrANumberedOne) {
  struct Case {
    ArchiveFile file;
    const char* path;
    bool own;
  } cases[] = {
      {file("war3map.w3e", 0), "war3map.w3e", true},
      {file("war3mapImported\\units\\Footman.mdx", 1), "war3mapImported/units/Footman.mdx", true},
      {file("File00000002.mdx", 2, false), "File00000002.mdx", false},
      // No path inside the folder.
      {file("..\\..\\etc\\passwd", 3), "File00000003", false},
      {file("a\\\\b.blp", 4), "File00000004.blp", false},
      {file("war3map.j\\", 5), "File00000005", false},
      // A file where another has a folder, a folder where another has a file.
      {file("war3mapImported", 6), "File00000006", false},
      {file("war3map.w3e\\x.txt", 7), "File00000007.txt", false},
      // A numbered name that is taken gets a mark.
      {file("File00000010.mdx", 8), "File00000010.mdx", true},
      {file("File00000010.mdx", 10, false), "File00000010.mdx~2", false},
      {file("w3text-map.txt", 9), "File00000009.txt", false},
  };
  FolderPlan plan;
  ASSERT_TRUE(plan.take("w3text-map.txt"));
  for (const Case& c : cases) {
    bool own = false;
    EXPECT_EQ(plan.takeFor(c.file, &own), c.path) << c.file.name;
    EXPECT_EQ(own, c.own) << c.file.name;
  }
}

TEST(FolderPlan, TextsBesideTheirFiles) {
  FolderPlan plan;
  ASSERT_TRUE(plan.take("war3map.w3u"));
  ASSERT_TRUE(plan.take("war3mapSkin.w3u"));
  ASSERT_TRUE(plan.take("maps/war3map.doo"));
  ASSERT_TRUE(plan.take("Doodads.txt"));
  EXPECT_EQ(plan.takeText("war3map.w3u", "CustomUnits.txt"), "CustomUnits.txt");
  EXPECT_EQ(plan.takeText("war3mapSkin.w3u", "CustomUnits.txt"), "war3mapSkin.w3u.txt");
  EXPECT_EQ(plan.takeText("maps/war3map.doo", "Doodads.txt"), "maps/Doodads.txt");
}

}  // namespace
