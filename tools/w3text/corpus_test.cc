// Every corpus file of a kind that w3text knows survives w3text check: the
// trigger files with their custom text files too.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/w3text/file_kinds.h"
#include "tools/w3text/w3text_test_support.h"

namespace {

TEST(W3TextCorpus, EveryFileOfAKnownKindSurvivesCheck) {
  std::vector<std::string> maps = corpusMaps();
  if (maps.empty()) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const std::string& map : maps) {
    std::string dir = corpusMap(map);
    std::vector<std::string> files;
    for (const std::string& name : filesIn(dir)) {
      // A trigger file is checked with the custom text file beside it.
      if (!kindOfBinary(name)) continue;
      files.push_back(name);
    }
    if (files.empty()) continue;
    std::vector<std::string> args{"check"};
    args.insert(args.end(), files.begin(), files.end());
    ProgramRun run = runProgram("w3text", args, dir);
    EXPECT_EQ(run.status, 0) << map << "\n" << run.stdErr;
    for (const std::string& file : files) {
      EXPECT_NE(("\n" + run.stdOut).find("\n" + file + ": "), std::string::npos)
          << map << ": " << file;
    }
    checked += static_cast<int>(files.size());
  }
  EXPECT_GT(checked, 0) << "the corpus holds no file of a known kind";
}

}  // namespace
