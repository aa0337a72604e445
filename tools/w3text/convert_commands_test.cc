// w3text totext and tobin as a user meets them: the built program run on
// files in a scratch folder.
#include "tools/w3text/convert_commands.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/w3text/file_kinds.h"
#include "tools/w3text/w3text_test_support.h"

namespace {

// The round trip with no -o: totext writes the kind's text name into the input's own folder, not
// the run folder, and tobin rebuilds the identical binary there from the text's .section line. The
// final listing shows that neither command left another file behind.
TEST(ConvertCommands, DefaultOutputsLieBesideTheInput) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("map"));
  dir.write("map/war3map.doo", doodadsFile());

  ProgramRun toText = runProgram("w3text", {"totext", "map/war3map.doo"}, dir.path());
  EXPECT_EQ(toText.status, 0) << toText.stdErr;
  EXPECT_EQ(toText.stdErr + toText.stdOut, "");
  EXPECT_EQ(dir.read("map/Doodads.txt"), doodadsText());

  // The binary is removed first, so the later read proves that tobin wrote it rather than that it
  // survived.
  std::filesystem::remove(dir.file("map/war3map.doo"));
  ProgramRun toBinary = runProgram("w3text", {"tobin", "map/Doodads.txt"}, dir.path());
  EXPECT_EQ(toBinary.status, 0) << toBinary.stdErr;
  EXPECT_EQ(toBinary.stdErr + toBinary.stdOut, "");
  EXPECT_EQ(dir.read("map/war3map.doo"), doodadsFile());
  EXPECT_EQ(filesIn(dir.file("map")), (std::vector<std::string>{"Doodads.txt", "war3map.doo"}));
}

// The text names the file by the input's own base name, and tobin writes
// that name beside the text.
TEST(ConvertCommands, OutputOptionAndTheNameOnTheSectionLine) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("maps"));
  dir.write("maps/War3Map.doo", doodadsFile());

  // The -o path is taken from the run folder. The text keeps the input's own spelling War3Map.doo,
  // so tobin without -o writes that name beside edit.txt in the run folder, not in maps/.
  ProgramRun toText =
      runProgram("w3text", {"totext", "maps/War3Map.doo", "-o", "edit.txt"}, dir.path());
  EXPECT_EQ(toText.status, 0) << toText.stdErr;
  EXPECT_EQ(dir.read("edit.txt"), doodadsText("War3Map.doo"));
  // With -o, nothing is written under the default text name as well.
  EXPECT_FALSE(dir.exists("maps/Doodads.txt"));

  ProgramRun toBinary = runProgram("w3text", {"tobin", "edit.txt"}, dir.path());
  EXPECT_EQ(toBinary.status, 0) << toBinary.stdErr;
  EXPECT_EQ(dir.read("War3Map.doo"), doodadsFile());

  // The long option form gives the output the same way as -o.
  ProgramRun named = runProgram("w3text", {"tobin", "edit.txt", "--output", "copy"}, dir.path());
  EXPECT_EQ(named.status, 0) << named.stdErr;
  EXPECT_EQ(dir.read("copy"), doodadsFile());
}

// Each case asks for an output that reaches the input under another spelling: the same name, a
// hard link (a second name of one file, so comparing names alone would not catch it), a path that
// climbs out of the folder and back in, and a text whose .section line names the text itself as
// the default output.
TEST(ConvertCommands, NeverWritesOverItsInput) {
  const std::string refusal = " is this same file; w3text never writes over its input\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"totext", "war3map.doo", "-o", "war3map.doo"},
       "w3text: war3map.doo: the output war3map.doo" + refusal},
      // link.txt is a second name of war3map.doo.
      {{"totext", "war3map.doo", "-o", "./link.txt"},
       "w3text: war3map.doo: the output ./link.txt" + refusal},
      {{"tobin", "Doodads.txt", "-o", "../" + std::string("s/Doodads.txt")},
       "w3text: Doodads.txt: the output ../s/Doodads.txt" + refusal},
      // A text saved under the name its .section line gives.
      {{"tobin", "saved/war3map.doo"},
       "w3text: saved/war3map.doo: the output saved/war3map.doo" + refusal},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    // Runs happen inside s, so "../s/Doodads.txt" leaves the folder and comes back to the same
    // file.
    std::string dir = scratch.file("s");
    std::filesystem::create_directories(dir + "/saved");
    writeFile(dir + "/war3map.doo", doodadsFile());
    ASSERT_EQ(link((dir + "/war3map.doo").c_str(), (dir + "/link.txt").c_str()), 0);
    writeFile(dir + "/Doodads.txt", doodadsText());
    writeFile(dir + "/saved/war3map.doo", doodadsText());
    // The listing is taken after setup; equal listings after the run mean no output or temporary
    // file appeared.
    std::vector<std::string> before = filesIn(dir);

    ProgramRun run = runProgram("w3text", c.args, dir);
    EXPECT_EQ(run.status, 1) << c.args[2];
    EXPECT_EQ(run.stdErr, c.message);
    EXPECT_EQ(readFile(dir + "/war3map.doo"), doodadsFile());
    EXPECT_EQ(readFile(dir + "/Doodads.txt"), doodadsText());
    EXPECT_EQ(readFile(dir + "/saved/war3map.doo"), doodadsText());
    EXPECT_EQ(filesIn(dir), before);
    EXPECT_EQ(filesIn(dir + "/saved"), std::vector<std::string>{"war3map.doo"});
  }
}

// A failed run leaves the output's name as it found it (absent, or the
// earlier file) and no temporary file; the message names the file and the
// place in it.
TEST(ConvertCommands, AFailureLeavesNoOutputAndSaysWhere) {
  // Each broken text differs from the reference by one substitution: an angle that does not parse,
  // a misspelled section word, and a bracketed name with a folder in it, which tobin will not use
  // as a default output. The first case cuts the binary to 30 bytes, so the read stops in the
  // field that starts at offset 28. The last case writes its bytes under another name, so
  // war3map.doo is missing and the read fails with ENOENT.
  std::string badAngle = replaced(doodadsText(), "angle 0.500000", "angle abc");
  std::string unknownSection = replaced(doodadsText(), ".section Doodads", ".section Dodads");
  std::string foreignName = replaced(doodadsText(), "(war3map.doo)", "(../war3map.doo)");
  struct Case {
    std::string input;
    std::string bytes;
    std::vector<std::string> args;
    std::string output;  // the output's name
    std::string message;
  } cases[] = {
      {"war3map.doo", doodadsFile().substr(0, 30), {"totext", "war3map.doo"}, "Doodads.txt",
       "w3text: war3map.doo: offset 28 (0x1c): tree 1: loc, value 2: the file ends inside this "
       "field (Doodads version 8, subversion 11, skins no)\n"},
      {"Doodads.txt", badAngle, {"tobin", "Doodads.txt"}, "war3map.doo",
       "w3text: Doodads.txt: line 9: tree 1: angle: abc is not a real number\n"
       "    .tree LTlt variation 1 loc 1.500000 -2048.250000 0.000000 angle abc "
       "scale 1.000000 1.000000 1.000000 flags 2 life 100 table -1 id 5\n"},
      {"Doodads.txt", unknownSection, {"tobin", "Doodads.txt", "-o", "war3map.doo"}, "war3map.doo",
       "w3text: Doodads.txt: line 5: unknown section Dodads: w3text converts " + knownSections() +
           "\n"},
      {"Doodads.txt", foreignName, {"tobin", "Doodads.txt"}, "war3map.doo",
       "w3text: Doodads.txt: line 5: the .section line names no plain file name in brackets to "
       "write; give the output with -o\n"},
      {"war3map.txt", doodadsFile(), {"totext", "war3map.txt", "-o", "Doodads.txt"}, "Doodads.txt",
       "w3text: war3map.txt: unknown file kind: w3text converts " + knownBinaryNames() + "\n"},
      {"elsewhere", "", {"totext", "war3map.doo"}, "Doodads.txt",
       "w3text: war3map.doo: cannot read the file: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    // Each case runs twice, without and with a placeholder at the output's name, to show that a
    // failure neither creates that file nor replaces it.
    for (bool earlierOutput : {false, true}) {
      ScratchDir dir;
      dir.write(c.input, c.bytes);
      if (earlierOutput) dir.write(c.output, "earlier output");
      // The listing includes the placeholder, so an equal listing after the run also rules out a
      // leftover temporary file.
      std::vector<std::string> before = filesIn(dir.path());

      ProgramRun run = runProgram("w3text", c.args, dir.path());
      EXPECT_EQ(run.status, 1) << c.message;
      EXPECT_EQ(run.stdErr, c.message);
      EXPECT_EQ(filesIn(dir.path()), before) << c.message;
      if (earlierOutput) {
        EXPECT_EQ(dir.read(c.output), "earlier output");
      }
    }
  }
}

// Runs w3text with its files limited to limitBytes, so that writing more
// fails as on a full disk.
ProgramRun runWithFileSizeLimit(const std::vector<std::string>& args, const std::string& dir,
                                rlim_t limitBytes) {
  // The limit and the ignored signal belong to this test process. The old values are saved so they
  // can be put back after the run; otherwise every later test would be capped.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so setrlimit can raise the soft limit
  // back afterwards.
  limited.rlim_cur = limitBytes;
  // Past the limit a write fails with EFBIG instead of the signal ending
  // the process; the ignored signal is inherited by the program.
  sighandler_t savedHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  ProgramRun run = runProgram("w3text", args, dir);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedHandler);
  return run;
}

TEST(ConvertCommands, AWriteErrorIsAFailure) {
  ScratchDir dir;
  // The binary must exceed the 4096-byte limit (asserted below). full.txt is made before any limit
  // is set, as a complete input for tobin.
  dir.write("war3map.doo", doodadsFile(400));
  ASSERT_EQ(runProgram("w3text", {"totext", "war3map.doo", "-o", "full.txt"}, dir.path()).status,
            0);
  // Taken with full.txt present: after both failed runs, neither Doodads.txt, out.doo nor a
  // temporary file may exist.
  std::vector<std::string> before = filesIn(dir.path());
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(doodadsFile(400).size(), kLimit);

  ProgramRun toText = runWithFileSizeLimit({"totext", "war3map.doo"}, dir.path(), kLimit);
  EXPECT_EQ(toText.status, 1);
  // The message names the output, not the input, because the failure is in writing.
  EXPECT_EQ(toText.stdErr, "w3text: Doodads.txt: cannot write the file: File too large\n");
  ProgramRun toBinary =
      runWithFileSizeLimit({"tobin", "full.txt", "-o", "out.doo"}, dir.path(), kLimit);
  EXPECT_EQ(toBinary.status, 1);
  EXPECT_EQ(toBinary.stdErr, "w3text: out.doo: cannot write the file: File too large\n");
  EXPECT_EQ(filesIn(dir.path()), before);
}

}  // namespace
