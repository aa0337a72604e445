/*
 * Tests WorkFolder from start to end. Each case makes a work folder for a target, writes a file
 * "made" into it, then moves it. The test checks the result, the problem text, and that only
 * "made" ends up under the target. A work folder that is never moved must disappear with its
 * WorkFolder.
 */
#include "tools/w3text/work_folder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tools/w3text/w3text_test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(WorkFolder, AppearsUnderItsNameWhenMoved) {
  ScratchDir dir;
  fs::create_directories(dir.file("empty"));
  fs::create_directories(dir.file("full"));
  dir.write("full/earlier", "earlier");
  // "full/" with replace loses its slash in placeOf, and the earlier folder is moved aside and
  // then removed, so only "made" remains.
  struct Case {
    std::string target;
    bool replace;
    bool moved;
    std::string problem;
  } cases[] = {
      {"new/deeper", false, true, ""},
      {"empty", false, true, ""},
      {"full", false, false, "the folder is not empty"},
      {"full/", true, true, ""},
  };
  for (const Case& c : cases) {
    WorkFolder work;
    // start creates the missing parent "new", so "new/deeper" can be made.
    ASSERT_TRUE(work.start(dir.file(c.target))) << work.problem();
    writeFile(work.path() + "/made", c.target);
    // After the refused "full" case, the destructor removes that work folder.
    EXPECT_EQ(work.moveTo(dir.file(c.target), c.replace), c.moved) << c.target;
    EXPECT_EQ(work.problem(), c.problem);
    if (c.moved) {
      EXPECT_EQ(filesIn(dir.file(c.target)), std::vector<std::string>{"made"}) << c.target;
      EXPECT_EQ(work.path(), "");
    }
  }
  // Nothing is left beside the folders: no work folder, no earlier one.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"empty", "full", "new"}));
}

// A folder given as "." lies in its parent; an abandoned one is removed.
TEST(WorkFolder, TheCurrentFolderAndAnAbandonedOne) {
  ScratchDir dir;
  fs::create_directories(dir.file("here"));
  {
    WorkFolder work;
    ASSERT_TRUE(work.start(dir.file("here/.")));
    // "here/." normalizes to "here", so the work folder lies in dir, beside it.
    EXPECT_EQ(fs::path(work.path()).parent_path(), fs::path(dir.path()));
    writeFile(work.path() + "/made", "");
    ASSERT_TRUE(work.moveTo(dir.file("here/."))) << work.problem();
  }
  EXPECT_EQ(filesIn(dir.file("here")), std::vector<std::string>{"made"});
  {
    WorkFolder work;
    // Its scope ends without moveTo, so the destructor removes the work folder and "gone" never
    // appears.
    ASSERT_TRUE(work.start(dir.file("gone")));
    writeFile(work.path() + "/made", "");
  }
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"here"});
}

}  // namespace
