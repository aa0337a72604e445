// The program entry as a user meets it: command lines, files that cannot be
// opened, exit statuses and what a failed run leaves on disk. imports2txt
// and txt2imports stand for every two-path converter. Help and version are
// checked for every classic program.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "framework/version.h"
#include "tests/support.h"

namespace {

// The smallest import list: version 1, a count of 1, and one entry whose byte is 0 and whose name
// is a.mdx.
const std::string kImp = Bytes().i32(1).i32(1).u8(0).str("a.mdx");
// kText is both what imports2txt must print for kImp and the text that txt2imports must turn back
// into exactly kImp.
const std::string kText = dos(
    "//\n// Warcraft 3 Imports File\n//\n\n"
    ".section Imports (war3map.imp)\n.version 1\n\n"
    ".import 0 \"a.mdx\"\n"
    "\n.endSection Imports (war3map.imp)\n\n");

TEST(ProgramEntryTest, TwoArgumentsAreThePathsAnyOtherNumberTheDefaults) {
  struct Case {
    std::vector<std::string> args;
    const char* input;   // the file it must read
    const char* output;  // the file it must write
  } cases[] = {
      {{}, "war3map.imp", "Imports.txt"},
      {{"in.imp"}, "war3map.imp", "Imports.txt"},
      {{"in.imp", "out.txt"}, "in.imp", "out.txt"},
      {{"in.imp", "out.txt", "x"}, "war3map.imp", "Imports.txt"},
  };
  for (const Case& c : cases) {
    // A fresh folder per case that holds only that case's input, so finding the output in it shows
    // which paths were used.
    ScratchDir dir;
    dir.write(c.input, kImp);
    ProgramRun run = runProgram("imports2txt", c.args, dir.path());
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(run.stdErr, "");
    EXPECT_EQ(run.stdOut, "");
    // An ASSERT returns from the whole test body, so the remaining cases are not run once one
    // output is missing.
    ASSERT_TRUE(dir.exists(c.output)) << c.output;
    EXPECT_EQ(dir.read(c.output), kText);
  }
}

// The reverse direction with the default paths: Imports.txt in, and exactly the bytes of kImp out.
TEST(ProgramEntryTest, TextBackToBinary) {
  ScratchDir dir;
  dir.write("Imports.txt", kText);
  ProgramRun run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 0) << run.stdErr;
  EXPECT_EQ(dir.read("war3map.imp"), kImp);
}

// A missing input stops the run before the output is opened: neither direction creates or
// truncates its output.
TEST(ProgramEntryTest, AMissingInputCreatesNoOutput) {
  ScratchDir dir;
  ProgramRun run = runProgram("imports2txt", {"none.imp", "out.txt"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open none.imp!\n");
  EXPECT_FALSE(dir.exists("out.txt"));

  // This time the war3map.imp already present is the output, and its content must survive the
  // failed run.
  dir.write("war3map.imp", "keep");
  run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open Imports.txt!\n");
  EXPECT_EQ(dir.read("war3map.imp"), "keep");  // not truncated
}

// The input opens, but the output's parent folder does not exist, so the output cannot be created.
TEST(ProgramEntryTest, AnOutputThatCannotBeCreated) {
  ScratchDir dir;
  dir.write("war3map.imp", kImp);
  ProgramRun run = runProgram("imports2txt", {"war3map.imp", "no/such/folder.txt"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open no/such/folder.txt!\n");
}

// A read failure midway keeps the text written so far (the header and the one complete entry) and
// exits with status 1.
TEST(ProgramEntryTest, AFailureKeepsWhatWasWrittenAndExitsWithOne) {
  ScratchDir dir;
  // Two entries announced, one present.
  dir.write("war3map.imp", Bytes().i32(1).i32(2).u8(3).str("a.mdx"));
  ProgramRun run = runProgram("imports2txt", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  // Offset 15 is the end of the input: 4 bytes of version, 4 of count, 1 entry byte and 6 for
  // a.mdx. The second entry's byte is missing.
  EXPECT_EQ(run.stdErr, "getByte read failure, input file offset: 15 (0xf)\n");
  EXPECT_EQ(dir.read("Imports.txt"),
            dos("//\n// Warcraft 3 Imports File\n//\n\n"
                ".section Imports (war3map.imp)\n.version 1\n\n"
                ".import 3 \"a.mdx\"\n"));

  dir.write("Imports.txt", ".section Imports\n.version 9\n.import 7 \"b\"\n.import 8\n");
  run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr,
            "Expected initial quote, got end of line in getString, line 4: .import 8\n");
  // The count still holds its placeholder.
  EXPECT_EQ(dir.read("war3map.imp"), Bytes().i32(9).i32(0).u8(7).str("b").bytes());
}

// Each way either program can fail, with its exact message and the whole output file afterwards.
// imports2txt has written the header before reading anything. txt2imports writes nothing until
// .version is read, and then writes the version and a zero count.
TEST(ProgramEntryTest, EachImportsFailureEndsWithOneAndKeepsTheOutput) {
  const std::string header = "//\n// Warcraft 3 Imports File\n//\n\n";
  // The text as it stands once the version and the count have been read.
  const std::string top = header + ".section Imports (war3map.imp)\n.version 1\n\n";
  struct Case {
    const char* program;
    std::string input;
    std::string message;
    std::string output;  // the whole output file afterwards
  } cases[] = {
      {"imports2txt", "", "Read failure, input file offset: 0 (0x0)", dos(header)},
      {"imports2txt", Bytes().i32(1).raw("ab"), "Read failure, input file offset: 6 (0x6)",
       dos(header)},
      {"imports2txt", Bytes().i32(1).i32(1), "getByte read failure, input file offset: 8 (0x8)",
       dos(top)},
      {"imports2txt", Bytes().i32(1).i32(1).u8(2).raw("a.md"),
       "Unexpected EOF while reading string, input file offset: 13 (0xd)", dos(top)},
      {"imports2txt", Bytes().i32(1).i32(2).u8(2).str("a").u8(3).str(std::string(255, 'n')),
       "getString buffer overflow, maxchars is 256, input file offset: 268 (0x10c)",
       dos(top + ".import 2 \"a\"\n")},
      {"txt2imports", ".version 1\n", "Unexpected tag .version, line 1: .version 1", ""},
      {"txt2imports", ".section Imports\n\n.import 1 \"a\"\n",
       "Unexpected tag .import, line 3: .import 1 \"a\"", ""},
      {"txt2imports", ".section Units\n", "Expected Imports, got Units, line 1: .section Units",
       ""},
      {"txt2imports", ".section Imports\n.version\n",
       "Failed to find expected argument, line 2: .version", ""},
      {"txt2imports", ".section Imports\n.version v1\n",
       "Failed to get long argument, line 2: .version v1", ""},
      {"txt2imports", ".section Imports\n.version 2\n.import 1 \"a\"\n.imports\n",
       "Unexpected tag .imports, line 4: .imports", Bytes().i32(2).i32(0).u8(1).str("a")},
      {"txt2imports", ".section Imports\n.version 2\n.import 1 \"a\"\n// end\n",
       "Unexpected EOF while getting line, line 5: // end", Bytes().i32(2).i32(0).u8(1).str("a")},
      {"txt2imports", ".section Imports\n.version 2\n.import \"a\"\n",
       "Failed to get long argument, line 3: .import \"a\"", Bytes().i32(2).i32(0)},
      {"txt2imports", ".section Imports\n.version 2\n.import 1 'a'\n",
       "Expected initial quote, got char ' in getString, line 3: .import 1 'a'",
       Bytes().i32(2).i32(0)},
      {"txt2imports", ".section Imports\n.version 2\n.import 1 \"" + std::string(255, 'n') +
           "\"\n",
       "getQuotedString buffer overflow, maxchars is 256, line 3: .import 1 \"" +
           std::string(255, 'n') + "\"",
       Bytes().i32(2).i32(0)},
      {"txt2imports", ".section Imports\n.version 2\n.endSection Import\n",
       "Expected Imports, got Import, line 3: .endSection Import", Bytes().i32(2).i32(0)},
  };
  // In the overflow case the 255-character name fills 256 bytes that start at offset 12
  // (4+4+1+2+1), so the failure is reported at 268, the end of the input.
  for (const Case& c : cases) {
    ScratchDir dir;
    // The program name alone decides which default file is read and which is written.
    bool toText = std::string(c.program) == "imports2txt";
    dir.write(toText ? "war3map.imp" : "Imports.txt", c.input);
    ProgramRun run = runProgram(c.program, {}, dir.path());
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.stdErr, c.message + "\n");
    // The output is compared whole, so a partly written header or a changed placeholder count
    // shows up as a difference.
    EXPECT_EQ(dir.read(toText ? "Imports.txt" : "war3map.imp"), c.output) << c.message;
  }
}

TEST(ProgramEntryTest, AFailureAfterBlocksWereWrittenKeepsAllOfThem) {
  // Far more output than one write buffer holds, then a failure: what went
  // out earlier and what was still buffered must both be on disk, and the
  // count keeps its placeholder.
  ScratchDir dir;
  Bytes imp;
  // Version 1 and a count one higher than the 20000 entries that follow, so reading fails at the
  // end of the input.
  imp.i32(1).i32(20001);
  std::string text = ".section Imports\n.version 1\n";
  Bytes written;
  // What txt2imports must have written when it fails: version 1, the count still 0, then every
  // entry.
  written.i32(1).i32(0);
  std::string expectedText =
      "//\n// Warcraft 3 Imports File\n//\n\n.section Imports (war3map.imp)\n.version 1\n\n";
  // The same 20000 entries go to the binary input, the expected binary, the text input and the
  // expected text; the entry byte cycles through 0 to 255.
  for (int i = 0; i < 20000; ++i) {
    std::string name = "war3mapImported\\file" + std::to_string(i) + ".mdx";
    imp.u8(i % 256).str(name);
    written.u8(i % 256).str(name);
    text += ".import " + std::to_string(i % 256) + " \"" + name + "\"\n";
    expectedText += ".import " + std::to_string(i % 256) + " \"" + name + "\"\n";
  }
  dir.write("war3map.imp", imp);
  ProgramRun run = runProgram("imports2txt", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  // The failure comes at the end of the file, when the byte of the 20001st entry is read; the
  // offset is given in decimal and then in hex.
  EXPECT_EQ(run.stdErr, "getByte read failure, input file offset: " +
                            std::to_string(imp.bytes().size()) + " (0x" +
                            [&] {
                              char hex[16];
                              std::snprintf(hex, sizeof hex, "%zx", imp.bytes().size());
                              return std::string(hex);
                            }() +
                            ")\n");
  EXPECT_EQ(dir.read("Imports.txt"), dos(expectedText));

  dir.write("Imports.txt", text + ".import x\n");
  run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to get long argument, line 20003: .import x\n");
  // Every entry reaches disk, and the count stays 0 because the text never reached its end.
  EXPECT_EQ(dir.read("war3map.imp"), written.bytes());

  // Completed, the count reaches its placeholder long after it left the buffer.
  dir.write("Imports.txt", text + ".endSection Imports\n");
  // With .endSection present the run completes, and only then is the count filled in.
  run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 0) << run.stdErr;
  std::string full = written.bytes();
  // Bytes 4 to 7 hold the count; they are the only bytes that differ, now holding 20000.
  full.replace(4, 4, Bytes().i32(20000).bytes());
  EXPECT_EQ(dir.read("war3map.imp"), full);
}

// The failing line, over 16000 characters long, must appear complete after the message.
TEST(ProgramEntryTest, ALongFailingLineIsReportedWhole) {
  ScratchDir dir;
  std::string line = ".import 1 " + std::string(16000, 'x');
  dir.write("Imports.txt", ".section Imports\n.version 1\n" + line + "\n");
  ProgramRun run = runProgram("txt2imports", {}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Expected initial quote, got char x in getString, line 3: " + line + "\n");
}

// Opening /dev/full succeeds but every write to it fails, so the failure shows only when output is
// written or flushed; the test is skipped where the device does not exist.
TEST(ProgramEntryTest, AFullDiskIsAFailure) {
  if (!fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  dir.write("war3map.imp", kImp);
  ProgramRun run = runProgram("imports2txt", {"war3map.imp", "/dev/full"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to write /dev/full!\n");
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderContents(const ScratchDir& dir) {
  // Keyed by file name, so two snapshots are equal only when the same files hold the same bytes.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    files[name] = dir.read(name);
  }
  return files;
}

// For each classic program and each of -h, --help and --version: status 0, nothing on standard
// error, and the folder unchanged.
TEST(ProgramHelpTest, EveryClassicProgramAnswersHelpAndVersionAloneAndTouchesNoFile) {
  struct Case {
    const char* program;
    const char* forms;                    // the first line's arguments
    std::vector<std::string> defaults;  // each named in the help
  } cases[] = {
      {"imports2txt", "[IMP TEXT]", {"war3map.imp", "Imports.txt"}},
      {"txt2imports", "[TEXT IMP]", {"Imports.txt", "war3map.imp"}},
      {"regions2txt", "[W3R TEXT]", {"war3map.w3r", "Regions.txt"}},
      {"txt2regions", "[TEXT W3R]", {"Regions.txt", "war3map.w3r"}},
      {"doodads2txt", "[DOO TEXT]", {"war3map.doo", "Doodads.txt"}},
      {"txt2doodads", "[TEXT DOO]", {"Doodads.txt", "war3map.doo"}},
      {"mapunits2txt", "[DOO TEXT]", {"war3mapUnits.doo", "MapUnits.txt"}},
      {"txt2mapunits", "[TEXT DOO]", {"MapUnits.txt", "war3mapUnits.doo"}},
      {"info2txt", "[W3I TEXT]", {"war3map.w3i", "Info.txt"}},
      {"txt2info", "[TEXT W3I]", {"Info.txt", "war3map.w3i"}},
      {"customunits2txt", "[W3U TEXT [FILTER]]", {"war3map.w3u", "CustomUnits.txt"}},
      {"txt2customunits", "[TEXT W3U [FILTER]]", {"CustomUnits.txt", "war3map.w3u"}},
      {"abilities2txt", "[W3A TEXT [FILTER]]", {"war3map.w3a", "Abilities.txt"}},
      {"txt2abilities", "[TEXT W3A [FILTER]]", {"Abilities.txt", "war3map.w3a"}},
      {"triggers2txt", "[WTG WCT TEXT]", {"war3map.wtg", "war3map.wct", "Triggers.txt"}},
      {"txt2triggers", "[TEXT WTG WCT]", {"Triggers.txt", "war3map.wtg", "war3map.wct"}},
      {"trigstrsubst", "[TEXT [OUTPUT [STRINGS]]]",
       {"CustomUnits.txt", "StringsOut.txt", "war3map.wts"}},
  };
  // SCOPED_TRACE adds the program and then the argument to every failure message, since the loops
  // share one set of checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ScratchDir dir;
    // Every default file present, none of them valid: a run that converted
    // anything would change or add a file, or fail.
    for (const std::string& name : c.defaults) dir.write(name, "left alone\n");
    // A single snapshot before any run; each of the three runs is compared against it.
    std::map<std::string, std::string> before = folderContents(dir);
    for (const char* argument : {"-h", "--help", "--version"}) {
      SCOPED_TRACE(argument);
      ProgramRun run = runProgram(c.program, {argument}, dir.path());
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.stdErr, "");
      if (std::string(argument) == "--version") {
        // The version line is the program name and kW3TextVersion, separated by one space.
        EXPECT_EQ(run.stdOut, std::string(c.program) + " " + kW3TextVersion + "\n");
      } else {
        // Only the first line is compared exactly: the usage with the argument forms. Each default
        // file must also appear somewhere as " NAME by default".
        EXPECT_EQ(run.stdOut.substr(0, run.stdOut.find('\n') + 1),
                  std::string("Usage: ") + c.program + " " + c.forms + "\n");
        for (const std::string& name : c.defaults) {
          EXPECT_NE(run.stdOut.find(" " + name + " by default\n"), std::string::npos) << name;
        }
      }
      // Comparing the whole folder catches an added file as well as a changed one.
      EXPECT_EQ(folderContents(dir), before);
    }
  }
}

// The complete help text of one program per argument rule: exactly two files, two files and a
// filter, three files, and trigstrsubst's chain of optional arguments.
TEST(ProgramHelpTest, TheUsageOfEachForm) {
  struct Case {
    const char* program;
    std::string usage;
  } cases[] = {
      {"doodads2txt",
       "Usage: doodads2txt [DOO TEXT]\n"
       "       doodads2txt -h | --help | --version\n"
       "\n"
       "  DOO    the file read, war3map.doo by default\n"
       "  TEXT   the file written, Doodads.txt by default\n"
       "\n"
       "With exactly two arguments they are the files; with any other\n"
       "number the default files in the current folder are used.\n"},
      {"abilities2txt",
       "Usage: abilities2txt [W3A TEXT [FILTER]]\n"
       "       abilities2txt -h | --help | --version\n"
       "\n"
       "  W3A    the file read, war3map.w3a by default\n"
       "  TEXT   the file written, Abilities.txt by default\n"
       "  FILTER any text: switches filter mode on, which writes only the\n"
       "         string values that begin with TRIGSTR_\n"
       "\n"
       "With two or three arguments the first two are the files; with any other\n"
       "number the default files in the current folder are used.\n"},
      {"txt2customunits",
       "Usage: txt2customunits [TEXT W3U [FILTER]]\n"
       "       txt2customunits -h | --help | --version\n"
       "\n"
       "  TEXT   the file read, CustomUnits.txt by default\n"
       "  W3U    the file written, war3map.w3u by default\n"
       "  FILTER any text: switches filter mode on, which skips every .mod line\n"
       "         (each unit is written without modifications)\n"
       "\n"
       "With two or three arguments the first two are the files; with any other\n"
       "number the default files in the current folder are used.\n"},
      {"triggers2txt",
       "Usage: triggers2txt [WTG WCT TEXT]\n"
       "       triggers2txt -h | --help | --version\n"
       "\n"
       "  WTG    the file read, war3map.wtg by default\n"
       "  WCT    the file read when present, war3map.wct by default\n"
       "  TEXT   the file written, Triggers.txt by default\n"
       "\n"
       "With exactly three arguments they are the files; with any other\n"
       "number the default files in the current folder are used.\n"},
      {"txt2triggers",
       "Usage: txt2triggers [TEXT WTG WCT]\n"
       "       txt2triggers -h | --help | --version\n"
       "\n"
       "  TEXT   the file read, Triggers.txt by default\n"
       "  WTG    the file written, war3map.wtg by default\n"
       "  WCT    the file written when it can be created, war3map.wct by default\n"
       "\n"
       "With exactly three arguments they are the files; with any other\n"
       "number the default files in the current folder are used.\n"},
      {"trigstrsubst",
       "Usage: trigstrsubst [TEXT [OUTPUT [STRINGS]]]\n"
       "       trigstrsubst -h | --help | --version\n"
       "\n"
       "  TEXT     the text read, CustomUnits.txt by default\n"
       "  OUTPUT   the file written, StringsOut.txt by default\n"
       "  STRINGS  the map's string file, read, war3map.wts by default\n"
       "\n"
       "Copies TEXT to OUTPUT with the first TRIGSTR_ reference of each line\n"
       "replaced by its string from STRINGS. Arguments left out take the defaults\n"
       "in the current folder; with four or more arguments all three do.\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // Help needs no input file, so the folder is empty.
    ProgramRun run = runProgram(c.program, {"--help"}, dir.path());
    EXPECT_EQ(run.status, 0) << c.program;
    EXPECT_EQ(run.stdOut, c.usage);
  }
}

// A help word counts only as the sole argument, spelled exactly; otherwise the argument count
// decides whether it is a path or a filter.
TEST(ProgramHelpTest, AmongOtherArgumentsOrMisspeltTheWordsAreFilesAsBefore) {
  ScratchDir dir;
  dir.write("war3map.imp", kImp);
  // One argument that is not a help word: the default files.
  for (const char* argument : {"-x", "help", "-help", "--HELP", "--version=1", ""}) {
    ProgramRun run = runProgram("imports2txt", {argument}, dir.path());
    EXPECT_EQ(run.status, 0) << argument;
    EXPECT_EQ(run.stdOut, "") << argument;
    EXPECT_EQ(dir.read("Imports.txt"), kText) << argument;
    // Removing the output between runs means each check sees only what that run wrote.
    std::filesystem::remove(dir.file("Imports.txt"));
  }
  // Two: the paths, so -h is the input.
  ProgramRun run = runProgram("imports2txt", {"-h", "out.txt"}, dir.path());
  // With two arguments, -h is opened as the input file.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open -h!\n");
  // Three, for a filter program: the paths and filter mode.
  run = runProgram("customunits2txt", {"--help", "out.txt", "--version"}, dir.path());
  // The first two arguments are the paths, so --help is opened as the input, and the third
  // argument only switches the filter on.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open --help!\n");
  // trigstrsubst takes one argument as its text.
  dir.write("war3map.wts", "");
  // A single argument to trigstrsubst is its TEXT path, so -hx is opened and fails.
  run = runProgram("trigstrsubst", {"-hx"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "Failed to open -hx!\n");
}

}  // namespace
