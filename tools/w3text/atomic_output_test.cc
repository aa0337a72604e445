/*
 * Tests AtomicOutput in a scratch folder. An earlier file stays as it was until commit, and its
 * permissions carry over to the new one. An uncommitted output leaves no file, and failures in
 * open and commit give their messages.
 */
#include "tools/w3text/atomic_output.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tools/w3text/w3text_test_support.h"

namespace {

mode_t modeOf(const std::string& path) {
  struct stat info;
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AtomicOutput, TheFileAppearsOnlyOnCommit) {
  ScratchDir dir;
  dir.write("out", "earlier");
  chmod(dir.file("out").c_str(), 0640);
  AtomicOutput output(dir.file("out"));
  ASSERT_TRUE(output.open()) << output.problem();
  std::fputs("new bytes", output.stream());
  std::fflush(output.stream());
  EXPECT_EQ(dir.read("out"), "earlier");
  EXPECT_EQ(filesIn(dir.path()).size(), 2u);  // and the temporary file

  ASSERT_TRUE(output.commit()) << output.problem();
  EXPECT_EQ(dir.read("out"), "new bytes");
  // 0640 rather than 0666 less the umask shows that the mode came from the file replaced.
  EXPECT_EQ(modeOf(dir.file("out")), 0640u);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out"});
}

TEST(AtomicOutput, AnOutputNotCommittedLeavesNothing) {
  ScratchDir dir;
  dir.write("kept", "earlier");
  {
    AtomicOutput kept(dir.file("kept"));
    AtomicOutput fresh(dir.file("fresh"));
    ASSERT_TRUE(kept.open() && fresh.open());
    std::fputs("new bytes", kept.stream());
    std::fputs("new bytes", fresh.stream());
  }
  EXPECT_EQ(dir.read("kept"), "earlier");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"kept"});
}

TEST(AtomicOutput, ProblemsSayWhy) {
  ScratchDir dir;
  // The folder missing does not exist, so mkstemp fails inside open().
  AtomicOutput nowhere(dir.file("missing/out"));
  EXPECT_FALSE(nowhere.open());
  EXPECT_EQ(nowhere.problem(), "cannot create a file in its folder: No such file or directory");

  std::filesystem::create_directory(dir.file("folder"));
  AtomicOutput overFolder(dir.file("folder"));
  // open succeeds because the temporary file goes in the scratch folder beside folder; only the
  // rename over a directory fails, and the last check shows that commit then removed the temporary
  // file.
  ASSERT_TRUE(overFolder.open());
  EXPECT_FALSE(overFolder.commit());
  EXPECT_EQ(overFolder.problem(), "cannot put the file in place: Is a directory");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"folder"});
}

}  // namespace
