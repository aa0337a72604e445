// The trigger files as a user meets them in w3text: the pair converted as
// one, the custom text file optional, --trigger-data, and the warning of an
// inferred count.
#include "tools/w3text/trigger_kind.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/triggers/editor_triggers_test_support.h"
#include "tools/w3text/w3text_test_support.h"

namespace {

using namespace editor_triggers_test;

// A version 7 file of one trigger whose action is Custom; the custom text
// file of version 1 holds the comment, the common text and the trigger's
// empty text.
std::string customActionFile() {
  return classicFile(7, {classicTrigger(7, "T", {eca(true, 2, {}, "Custom", {param(3, "1")})})});
}
std::string customTextFile() {
  return Bytes().i32(1).str("").i32(0).i32(1).i32(0);
}

const char kCustomData[] = "[TriggerActions]\nCustom=0,integer\n";

TEST(TriggerKind, TheTriggerFileAndItsCustomTextFileConvertAsOne) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("map"));
  dir.write("map/war3map.wtg", customActionFile());
  dir.write("map/war3map.wct", customTextFile());
  dir.write("custom.txt", kCustomData);

  ProgramRun toText = runProgram(
      "w3text", {"--trigger-data", "custom.txt", "totext", "map/war3map.wtg"}, dir.path());
  EXPECT_EQ(toText.status, 0) << toText.stdErr;
  EXPECT_EQ(toText.stdErr + toText.stdOut, "");
  std::string text = dir.read("map/Triggers.txt");
  EXPECT_NE(text.find(dos(".function action Custom 1\n")), std::string::npos) << text;
  EXPECT_NE(text.find(dos(".customTextFile version 1\n")), std::string::npos) << text;

  // tobin needs no data: the text carries the count. The custom text file
  // goes beside the trigger file, under -o too.
  std::filesystem::create_directory(dir.file("out"));
  ProgramRun toBinary =
      runProgram("w3text", {"tobin", "map/Triggers.txt", "-o", "out/war3map.wtg"}, dir.path());
  EXPECT_EQ(toBinary.status, 0) << toBinary.stdErr;
  EXPECT_EQ(dir.read("out/war3map.wtg"), customActionFile());
  EXPECT_EQ(dir.read("out/war3map.wct"), customTextFile());
  EXPECT_EQ(filesIn(dir.file("out")), (std::vector<std::string>{"war3map.wct", "war3map.wtg"}));

  // The option may follow the command too.
  ProgramRun check = runProgram(
      "w3text", {"check", "map/war3map.wtg", "--trigger-data", "custom.txt"}, dir.path());
  EXPECT_EQ(check.status, 0) << check.stdErr;
  EXPECT_EQ(check.stdOut,
            "map/war3map.wtg: Triggers version 7, custom text version 1: survives\n");
}

TEST(TriggerKind, ATriggerFileWithoutCustomTexts) {
  ScratchDir dir;
  dir.write("war3map.wtg", customActionFile());
  ProgramRun toText = runProgram("w3text", {"totext", "war3map.wtg"}, dir.path());
  EXPECT_EQ(toText.status, 0) << toText.stdErr;
  // Custom is unknown here: its count comes from the file.
  EXPECT_EQ(toText.stdErr,
            "w3text: war3map.wtg: warning: offset 59: the action Custom is unknown; it takes 1 "
            "parameter, the count with which the file reads exactly to its end\n");
  std::string text = dir.read("Triggers.txt");
  EXPECT_NE(text.find(dos(".customTextFile none\n")), std::string::npos) << text;

  // check says the same before its line.
  ProgramRun check = runProgram("w3text", {"check", "war3map.wtg"}, dir.path());
  EXPECT_EQ(check.status, 0) << check.stdErr;
  EXPECT_EQ(check.stdErr,
            "w3text: war3map.wtg: warning: offset 59: the action Custom is unknown; it takes 1 "
            "parameter, the count with which the file reads exactly to its end\n");
  EXPECT_EQ(check.stdOut,
            "war3map.wtg: Triggers version 7, no custom text file, 1 parameter count inferred: "
            "survives\n");

  std::filesystem::remove(dir.file("war3map.wtg"));
  ProgramRun toBinary = runProgram("w3text", {"tobin", "Triggers.txt"}, dir.path());
  EXPECT_EQ(toBinary.status, 0) << toBinary.stdErr;
  EXPECT_EQ(toBinary.stdErr, "");
  EXPECT_EQ(dir.read("war3map.wtg"), customActionFile());
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"Triggers.txt", "war3map.wtg"}));

  // A custom text file already there is not removed, but it is named.
  std::filesystem::create_directory(dir.file("out"));
  dir.write("out/war3map.wct", customTextFile());
  toBinary = runProgram("w3text", {"tobin", "Triggers.txt", "-o", "out/war3map.wtg"}, dir.path());
  EXPECT_EQ(toBinary.status, 0) << toBinary.stdErr;
  EXPECT_EQ(toBinary.stdErr,
            "w3text: out/war3map.wct: warning: the text holds no war3map.wct; the file already "
            "there is left as it is and does not belong to the new war3map.wtg\n");
  EXPECT_EQ(dir.read("out/war3map.wtg"), customActionFile());
  EXPECT_EQ(dir.read("out/war3map.wct"), customTextFile());
}

TEST(TriggerKind, TriggerDataFilesThatCannotBeRead) {
  ScratchDir dir;
  dir.write("war3map.wtg", customActionFile());
  dir.write("bad.txt", "[TriggerActions]\nCustom=0,integer\nBroken\n=1\n[TriggerCalls]\nX=0,1\n");
  ProgramRun run = runProgram(
      "w3text", {"--trigger-data", "bad.txt", "--trigger-data", "missing.txt", "totext",
                 "war3map.wtg"},
      dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr,
            "w3text: bad.txt: line 3: no '=' after the function name\n"
            "w3text: bad.txt: line 4: no function name before '='\n"
            "w3text: bad.txt: line 6: expected at least 3 values after '='\n"
            "w3text: missing.txt: cannot read the trigger data file: No such file or directory\n");
  EXPECT_FALSE(dir.exists("Triggers.txt"));
}

}  // namespace
