// w3text's command line as a user meets it: help, version, the exit
// statuses of usage errors.
#include "tools/w3text/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/version.h"
#include "tools/w3text/w3text_test_support.h"

namespace {

// Each help run must exit 0 with nothing on standard error; each expected text need only appear
// somewhere in standard output.
TEST(CommandLine, HelpOnTheProgramAndEachCommand) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> says;
  } cases[] = {
      {{"--help"}, {"Usage: w3text [OPTIONS] [SUBCOMMAND]", "totext", "tobin", "check",
                    "--version", "Exit status: 0 success, 1 failure, 2 usage error."}},
      {{"-h"}, {"Usage: w3text [OPTIONS] [SUBCOMMAND]"}},
      {{"totext", "--help"}, {"Usage: w3text totext [OPTIONS] FILE", "-o,--output OUT",
                              "war3map.doo"}},
      {{"tobin", "--help"}, {"Usage: w3text tobin [OPTIONS] TEXT", "-o,--output OUT"}},
      {{"check", "-h"}, {"Usage: w3text check [OPTIONS] FILE..."}},
  };
  for (const Case& c : cases) {
    ProgramRun run = runProgram("w3text", c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.stdErr, "");
    for (const std::string& text : c.says) {
      EXPECT_NE(run.stdOut.find(text), std::string::npos) << text << " in\n" << run.stdOut;
    }
  }
}

// The version flag prints its text on standard output and exits 0.
TEST(CommandLine, Version) {
  ScratchDir dir;
  ProgramRun run = runProgram("w3text", {"--version"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stdOut, std::string("w3text ") + kW3TextVersion + "\n");
  EXPECT_EQ(run.stdErr, "");
}

// Wrong or missing arguments: CLI11's message on standard error, status 2,
// and nothing written.
TEST(CommandLine, UsageErrorsEndWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "A command is required"},
      {{"tottext", "war3map.doo"}, "not expected: war3map.doo tottext"},
      {{"totext"}, "FILE is required"},
      {{"totext", "war3map.doo", "Doodads.txt"}, "not expected: Doodads.txt"},
      {{"totext", "war3map.doo", "-o"}, "-o"},
      {{"tobin"}, "TEXT is required"},
      {{"tobin", "Doodads.txt", "--out", "x"}, "--out"},
      {{"check"}, "FILE is required"},
      {{"check", "-o", "x", "war3map.doo"}, "-o"},
  };
  // Each case gets a fresh folder holding only an empty war3map.doo, so a run that wrote anything
  // would show in the final file list.
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("war3map.doo", "");
    ProgramRun run = runProgram("w3text", c.args, dir.path());
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.stdErr.find(c.message), std::string::npos) << run.stdErr;
    EXPECT_NE(run.stdErr.find("Run with --help for more information."), std::string::npos);
    EXPECT_EQ(run.stdOut, "");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"war3map.doo"});
  }
}

}  // namespace
