/*
 * Tests of the path helpers on real files in a scratch folder. They cover the string splits,
 * sameFile under a hard link, a symbolic link and a ".." spelling, and overlaps over folders, a
 * folder link and paths that do not exist yet.
 */
#include "tools/w3text/paths.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support.h"

namespace {

TEST(Paths, BesideAndBaseName) {
  EXPECT_EQ(besideFile("maps/x/war3map.doo", "Doodads.txt"), "maps/x/Doodads.txt");
  EXPECT_EQ(besideFile("/war3map.doo", "Doodads.txt"), "/Doodads.txt");
  EXPECT_EQ(besideFile("war3map.doo", "Doodads.txt"), "Doodads.txt");
  EXPECT_EQ(baseName("maps/x/war3map.doo"), "war3map.doo");
  EXPECT_EQ(baseName("war3map.doo"), "war3map.doo");
}

TEST(Paths, SameFileUnderAnyName) {
  ScratchDir dir;
  dir.write("a", "bytes");
  dir.write("copy", "bytes");
  std::filesystem::create_directory(dir.file("sub"));
  // link() gives one file a second name; "copy" holds equal bytes but is another file, so only
  // "hard" must match.
  ASSERT_EQ(link(dir.file("a").c_str(), dir.file("hard").c_str()), 0);
  std::filesystem::create_symlink(dir.file("a"), dir.file("soft"));
  EXPECT_TRUE(sameFile(dir.file("a"), dir.file("a")));
  EXPECT_TRUE(sameFile(dir.file("a"), dir.file("sub/../a")));
  EXPECT_TRUE(sameFile(dir.file("a"), dir.file("hard")));
  EXPECT_TRUE(sameFile(dir.file("soft"), dir.file("a")));
  EXPECT_FALSE(sameFile(dir.file("a"), dir.file("copy")));
  EXPECT_FALSE(sameFile(dir.file("a"), dir.file("missing")));
  // A missing path is not the same file even as itself, because equivalent fails on it.
  EXPECT_FALSE(sameFile(dir.file("missing"), dir.file("missing")));
}

TEST(Paths, FoldersThatOverlap) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("map/sub"));
  std::filesystem::create_directory_symlink(dir.file("map"), dir.file("link"));
  // Each case names two paths under the scratch folder. "mapx" and "map/subx" share leading
  // characters but no whole part, "map/sub/new/deeper" does not exist, and "link/sub" reaches
  // map/sub only through the link.
  struct Case {
    std::string a;
    std::string b;
    bool overlap;
  } cases[] = {
      {"map", "map", true},
      {"map", "map/", true},
      {"map/sub", "map", true},
      {"map", "map/sub/new/deeper", true},
      {"link/sub", "map", true},
      {"map/sub/..", "map", true},
      {"map", "mapx", false},
      {"map/sub", "map/subx", false},
      {"map", "other", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(dir.file(c.a), dir.file(c.b)), c.overlap) << c.a << " " << c.b;
    // Every pair is also checked swapped, since the answer must not depend on the order.
    EXPECT_EQ(overlaps(dir.file(c.b), dir.file(c.a)), c.overlap) << c.b << " " << c.a;
  }
}

}  // namespace
