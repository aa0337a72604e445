// Parameter counts in the trigger text: looked up by the kind of the ECA or
// call, added by TriggerData files, inferred from the file for functions no
// table knows, and carried by the text's .function lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/triggers/editor_triggers_test_support.h"

namespace {

using namespace editor_triggers_test;

// A version 4 file of one trigger with ecas, and the text of its ECAs.
std::string oneTrigger(const std::vector<std::string>& ecas) {
  return classicFile(4, {classicTrigger(4, "T", ecas)});
}

std::string oneTriggerText(const std::string& functions, const std::string& ecas) {
  return frame("4", functions + R"(
.categories
.endCategories

.long 1

.variables
.endVariables

.customTextFile none

.triggers

  .trigger "T" enable 1 custom 0 initiallyOff 0 mapInit 0 category 0
  .description "" .end
  .ECAs
)" + ecas + R"(  .endECAs

.endTriggers

)");
}

// A modified editor's data: Twice is an action of one parameter and a call
// of two.
const char kTwiceData[] =
    "[TriggerActions]\n"
    "Twice=0,integer\n"
    "[TriggerCalls]\n"
    "Twice=0,1,integer,integer,integer\n";

TEST(EditorTriggerCounts, EachKindIsANameSpaceOfItsOwn) {
  TriggerData data;
  ASSERT_TRUE(data.addFileText(kTwiceData).empty());
  std::string wtg = oneTrigger({eca(false, 2, {}, "Twice",
                                    {callParam(false, "Twice", {param(3, "1"), param(3, "2")})})});
  std::string text = oneTriggerText(".function action Twice 1\n.function call Twice 2\n",
                                    R"(    .action 0 Twice enable 1
      .param function "Twice" .end 1 3 "Twice" .end 1
        .param string "1" .end 0
        .param string "2" .end 0
    .endECA
)");
  TextRun run = toText(wtg, std::nullopt, data);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.text, dos(text));
  EXPECT_TRUE(run.warnings.empty());
  // The .function lines carry the counts: tobin needs no data file.
  FileRun back = toFiles(text);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.wtg, wtg);
  EXPECT_EQ(back.wct, std::nullopt);
}

// A data file replaces a built-in count within its kind and leaves the other
// kinds alone; a count equal to the built-in one needs no .function line.
TEST(EditorTriggerCounts, DataFilesOverrideTheBuiltInTable) {
  TriggerData data;
  ASSERT_TRUE(data.addFileText("[TriggerActions]\nDoNothing=0,integer\n"
                               "[TriggerCalls]\nGetTriggerUnit=0,1,unit\n")
                  .empty());
  std::string wtg = oneTrigger(
      {eca(false, 2, {}, "DoNothing", {callParam(false, "GetTriggerUnit", {})})});
  TextRun run = toText(wtg, std::nullopt, data);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.text, dos(oneTriggerText(".function action DoNothing 1\n",
                                         R"(    .action 0 DoNothing enable 1
      .param function "GetTriggerUnit" .end 1 3 "GetTriggerUnit" .end 1
    .endECA
)")));
  // Without the data the built-in DoNothing takes nothing, and the call is
  // left after the last trigger, kept as bytes.
  TextRun builtin = toText(wtg, std::nullopt);
  EXPECT_EQ(builtin.error, "");
  EXPECT_EQ(builtin.summary.tailBytes, 50);
}

TEST(EditorTriggerCounts, UnknownFunctionsGetTheCountWithWhichTheFileReadsToItsEnd) {
  // MyAction takes three parameters, one of them a call of MyCall with one;
  // the second use of MyAction takes the count the first settled.
  std::string wtg = oneTrigger({
      eca(false, 2, {}, "MyAction",
          {param(3, "a"), callParam(false, "MyCall", {param(3, "b")}), param(0, "c")}),
      eca(false, 2, {}, "MyAction", {param(3, "d"), param(3, "e"), param(3, "f")}),
      eca(false, 2, {}, "DoNothing", {}),
  });
  std::string text = oneTriggerText(".function action MyAction 3\n.function call MyCall 1\n",
                                    R"(    .action 0 MyAction enable 1
      .param string "a" .end 0
      .param function "MyCall" .end 1 3 "MyCall" .end 1
        .param string "b" .end 0
      .param preset "c" .end 0
    .endECA
    .action 0 MyAction enable 1
      .param string "d" .end 0
      .param string "e" .end 0
      .param string "f" .end 0
    .endECA
    .action 0 DoNothing enable 1
    .endECA
)");
  TextRun run = toText(wtg, std::nullopt);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.text, dos(text));
  EXPECT_EQ(run.summary.inferred, 2);
  EXPECT_EQ(run.warnings,
            (std::vector<std::string>{
                "offset 55: the action MyAction is unknown; it takes 3 parameters, the count "
                "with which the file reads exactly to its end",
                "offset 101: the call MyCall is unknown; it takes 1 parameter, the count with "
                "which the file reads exactly to its end"}));
  FileRun back = toFiles(text);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.wtg, wtg);
}

// The search holds the bytes after its first guess to what the editors
// write (flags 0 or 1, names and values of a sane length); what comes before
// the guess was read without it and stays accepted as it is.
TEST(EditorTriggerCounts, WhatPrecedesTheFirstUnknownFunctionIsReadAsItIs) {
  const std::string unknown = eca(false, 2, {}, "MyAction", {param(3, "a")});
  const std::string before[] = {
      // an action whose enable flag is 2
      Bytes().i32(2).str("DoNothing").i32(2),
      // a line of script longer than the search takes for a value
      eca(false, 2, {}, "CustomScriptCode", {param(3, std::string(70000, 'x'))}),
  };
  for (const std::string& first : before) {
    std::string wtg = oneTrigger({first, unknown});
    TextRun run = toText(wtg, std::nullopt);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.summary.inferred, 1);
    EXPECT_NE(run.text.find(".function action MyAction 1\r\n"), std::string::npos);
    EXPECT_EQ(toFiles(run.text).wtg, wtg);
  }
}

// A wrong guess reads the bytes after it as other records: a name met there
// (here the parameter value "Twice", read as an event that the data knows)
// gets no .function line, since the file does not use it.
TEST(EditorTriggerCounts, OnlyFunctionsOfTheSettledReadingGetLines) {
  TriggerData data;
  ASSERT_TRUE(data.addFileText("[TriggerEvents]\nTwice=0,integer\n").empty());
  std::string wtg = oneTrigger({eca(false, 2, {}, "MyAction", {param(0, "Twice")}),
                                eca(false, 2, {}, "DoNothing", {})});
  TextRun run = toText(wtg, std::nullopt, data);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.text, dos(oneTriggerText(".function action MyAction 1\n",
                                         R"(    .action 0 MyAction enable 1
      .param preset "Twice" .end 0
    .endECA
    .action 0 DoNothing enable 1
    .endECA
)")));
}

TEST(EditorTriggerCounts, AFunctionNoCountFitsEndsTheConversion) {
  // Four bytes no ECA can end with: no count of Broken reads to the end.
  std::string wtg = oneTrigger({eca(false, 2, {}, "Broken", {param(3, "a")})}) + "\x01\x02";
  TextRun run = toText(wtg, std::nullopt);
  EXPECT_EQ(run.error,
            "cannot infer the parameter count of action Broken at offset 55: no count from 0 to "
            "30 lets the file read exactly to its end");
  EXPECT_EQ(run.text, "");
}

TEST(EditorTriggerCounts, AnUnknownFunctionWithoutAnyUseOfTheSearchFailsAsTheFileDoes) {
  // A file that does not read even before its first unknown function tells
  // its own fault, not a search.
  std::string wtg = oneTrigger({eca(false, 7, {}, "DoNothing", {})});
  EXPECT_EQ(toText(wtg, std::nullopt).error,
            "offset 51 (0x33): trigger 1 \"T\": ECA kind: 7 is not 0 (event), 1 (condition) or "
            "2 (action)");
}

TEST(EditorTriggerCounts, TobinNamesTheFunctionWhoseLinesDoNotFitItsCount) {
  struct Case {
    const char* title;
    std::string ecas;
    std::string error;
  } cases[] = {
      {"a parameter missing",
       "    .action 0 SetUnitLifePercentBJ enable 1\n"
       "      .param string \"50\" .end 0\n"
       "    .endECA\n",
       "line 25: trigger 1 \"T\": action SetUnitLifePercentBJ, parameter 2 of 2: expected "
       ".param here, found .endECA\n"
       "      .endECA"},
      {"a parameter too many",
       "    .action 0 DoNothing enable 1\n"
       "      .param string \"50\" .end 0\n"
       "    .endECA\n",
       "line 24: trigger 1 \"T\": action DoNothing (0 parameters): expected .endECA here, found "
       ".param\n"
       "        .param string \"50\" .end 0"},
      {"an unknown function",
       "    .action 0 MyAction enable 1\n"
       "    .endECA\n",
       "line 23: trigger 1 \"T\": the action MyAction is unknown: give its parameter count on a "
       "line .function action MyAction COUNT\n"
       "      .action 0 MyAction enable 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toFiles(oneTriggerText("", c.ecas)).error, c.error) << c.title;
  }
}

}  // namespace
