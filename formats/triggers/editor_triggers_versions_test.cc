// The trigger text of every version: a small file of each version of
// war3map.wtg and war3map.wct with its exact text, converted both ways.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "formats/triggers/editor_triggers_test_support.h"

namespace {

using namespace editor_triggers_test;

const std::string kV131 = Bytes().i32(static_cast<int32_t>(0x80000004u));
const std::string kV131Test = Bytes().i32(static_cast<int32_t>(0x80000001u));

// Version 4 beside a custom text file of version 0.
std::string version4File() {
  Bytes b;
  b.raw("WTG!").i32(4);
  b.i32(1).i32(0).str("Basics");
  b.i32(1);
  b.i32(1).str("count").str("integer").i32(1).i32(0).i32(1).str("5");
  b.i32(2);
  b.raw(classicTrigger(4, "Init", {eca(false, 0, {}, "TriggerRegisterTimerEventSingle", {param(3, "5.00")}),
                                  eca(false, 2, {}, "SetUnitLifePercentBJ", {callParam(false, "GetTriggerUnit", {}), param(3, "50")})}));
  b.raw(classicTrigger(4, "Script", {}, 1));
  return b;
}
std::string version0Custom() {
  return Bytes().i32(0).i32(2).raw(zeroText("")).raw(zeroText("call DoNothing()"));
}

std::string version7File() {
  Bytes b;
  b.raw("WTG!").i32(7);
  b.i32(1).i32(0).str("Basics").i32(0);
  b.i32(2);
  b.i32(1).str("hero").str("unit").i32(1).i32(1).i32(12).i32(0).str("");
  b.i32(2);
  std::string condition = eca(true, 1, 0, "OperatorCompareInteger",
      {callParam(true, "GetUnitAbilityLevelSwapped", {param(3, "A000"), param(1, "hero", 1, param(3, "1"))}),
       param(0, "OperatorEqualENE"), param(3, "1")});
  b.raw(classicTrigger(7, "Init", {eca(true, 0, {}, "MapInitializationEvent", {}),
                                  eca(true, 2, {}, "IfThenElseMultiple", {}, {condition, eca(true, 2, 1, "DoNothing", {})})}));
  b.raw(classicTrigger(7, "Script", {}, 1));
  return b;
}
std::string version1Custom() {
  return Bytes().i32(1).str("Note").raw(zeroText("globals\r\nendglobals")).i32(2).raw(text(""))
      .raw(zeroText("function A takes nothing returns nothing\r\nendfunction"));
}

// The 1.31 tree, format 7.
std::string version131File(const std::string& version = kV131) {
  Bytes b;
  b.raw("WTG!").raw(version).i32(7);
  b.i32(1).i32(0);
  b.i32(0).i32(0);
  b.i32(2).i32(1).i32(33554436);
  b.i32(2).i32(0);
  b.i32(1).i32(0);
  b.i32(1).i32(0);
  b.i32(1).i32(0);
  b.i32(0).i32(0);
  b.i32(2);
  b.i32(1).str("hero").str("unit").i32(1).i32(0).i32(1).i32(0).str("").i32(100663296).i32(0);
  b.i32(6);
  b.i32(1).i32(0).str("Castle.w3x").i32(0).i32(1).i32(-1);
  b.i32(4).i32(33554433).str("Init").i32(0).i32(1).i32(0);
  b.i32(8).str("Start").str("").i32(0).i32(50331648).i32(1).i32(0).i32(0).i32(1).i32(33554433)
      .raw(ecaList({eca(true, 0, {}, "MapInitializationEvent", {})}));
  b.i32(16).str("Note").str("Read me").i32(1).i32(50331649).i32(1).i32(0).i32(0).i32(0).i32(33554433).i32(0);
  b.i32(32).str("Lib").str("").i32(0).i32(50331650).i32(1).i32(1).i32(0).i32(0).i32(0).i32(0);
  b.i32(64).i32(100663296).str("hero").i32(0);
  return b;
}
std::string version131Custom() {
  return Bytes().raw(kV131).i32(1).str("").i32(0).raw(text(""))
      .raw(zeroText("function Lib takes nothing returns nothing\r\nendfunction"));
}

// The 1.31 tree of a Reign of Chaos map: format 4.
std::string version131Format4File() {
  Bytes b;
  b.raw("WTG!").raw(kV131).i32(4);
  b.i32(1).i32(0);
  for (int i = 0; i < 2; ++i) b.i32(0).i32(0);
  b.i32(1).i32(0);
  for (int i = 0; i < 4; ++i) b.i32(0).i32(0);
  b.i32(1);
  b.i32(0);
  b.i32(2);
  b.i32(1).i32(0).str("Old.w3m").i32(1).i32(-1);
  b.i32(8).str("Start").str("").i32(50331648).i32(1).i32(0).i32(0).i32(0).i32(0)
      .raw(ecaList({eca(false, 2, {}, "SetUnitLifePercentBJ", {callParam(false, "GetTriggerUnit", {}), param(3, "50")})}));
  return b;
}
std::string version131Format0Custom() { return Bytes().raw(kV131).i32(0).raw(zeroText("")); }

std::string version131TestCustom() {
  return Bytes().raw(kV131Test).i32(1).str("").i32(0).i32(2).raw(text(""))
      .raw(zeroText("function Lib takes nothing returns nothing\r\nendfunction")).i32(0).i32(0);
}

struct VersionCase {
  const char* title;
  std::string wtg;
  std::optional<std::string> wct;
  std::string text;
};

// The text of the files, and the same files from the text.
void expectBothWays(const VersionCase& c) {
  TextRun text = toText(c.wtg, c.wct);
  EXPECT_EQ(text.error, "") << c.title;
  EXPECT_EQ(text.text, dos(c.text)) << c.title;
  FileRun files = toFiles(c.text);
  EXPECT_EQ(files.error, "") << c.title;
  EXPECT_EQ(files.wtg, c.wtg) << c.title;
  EXPECT_EQ(files.wct, c.wct) << c.title;
}

// Reign of Chaos: no comment flags, no array sizes, no nested ECAs; the custom
// text file holds texts only, a lone zero byte for a GUI trigger.
TEST(EditorTriggersVersions, Version4WithCustomTextVersion0) {
  expectBothWays({"v4", version4File(), version0Custom(), frame("4", R"txt(
.categories
  .category 0 "Basics"
.endCategories

.long 1

.variables
  .variable count type integer u1 1 isArray 0 isInited 1 value "5"
.endVariables

.customTextFile version 0

.triggers

  .trigger "Init" enable 1 custom 0 initiallyOff 0 mapInit 0 category 0
  .description "" .end
  .ECAs
    .event 0 TriggerRegisterTimerEventSingle enable 1
      .param string "5.00" .end 0
    .endECA
    .action 0 SetUnitLifePercentBJ enable 1
      .param function "GetTriggerUnit" .end 1 3 "GetTriggerUnit" .end 1
      .param string "50" .end 0
    .endECA
  .endECAs
  .customText "" .end

  .trigger "Script" enable 1 custom 1 initiallyOff 0 mapInit 0 category 0
  .description "" .end
  .customText "call DoNothing()" .end

.endTriggers

)txt")});
}

// The Frozen Throne: nested ECAs with their branch, an array element with its
// index, a script with CR LF line breaks, an empty text of length 0.
TEST(EditorTriggersVersions, Version7WithCustomTextVersion1) {
  expectBothWays({"v7", version7File(), version1Custom(), frame("7", R"txt(
.categories
  .category 0 "Basics" 0
.endCategories

.long 2

.variables
  .variable hero type unit u1 1 isArray 1 size 12 isInited 0 value ""
.endVariables

.customTextFile version 1
.commonCustomComment "Note" .end
.commonCustomText "globals
endglobals" .end

.triggers

  .trigger "Init" comment 0 enable 1 custom 0 initiallyOff 0 mapInit 0 category 0
  .description "" .end
  .ECAs
    .event 0 MapInitializationEvent enable 1
    .endECA
    .action 0 IfThenElseMultiple enable 1
      .condition 0 OperatorCompareInteger enable 1
        .param function "GetUnitAbilityLevelSwapped" .end 1 3 "GetUnitAbilityLevelSwapped" .end 1
          .param string "A000" .end 0
          .param array "hero" .end 0
            .param string "1" .end 0
        .param preset "OperatorEqualENE" .end 0
        .param string "1" .end 0
      .endECA
      .action 1 DoNothing enable 1
      .endECA
    .endECA
  .endECAs

  .trigger "Script" comment 0 enable 1 custom 1 initiallyOff 0 mapInit 0 category 0
  .description "" .end
  .customText "function A takes nothing returns nothing
endfunction" .end

.endTriggers

)txt")});
}

// The 1.31 tree: every element kind, the count blocks with a deleted id, the
// texts of the trigger and the custom text trigger (the comment has none),
// read to the end of the file.
// The text of version131File with version131Custom.
const std::string kVersion131Text = R"txt(
.elementCount root 1
.elementCount library 0
.elementCount category 2 deleted 33554436
.elementCount trigger 2
.elementCount comment 1
.elementCount customTextTrigger 1
.elementCount variableRef 1
.elementCount unknown 0

.long 2

.variables
  .variable hero type unit u1 1 isArray 0 size 1 isInited 0 value "" id 100663296 parent 0
.endVariables

.customTextFile version 0x80000004 format 1
.commonCustomComment "" .end
.commonCustomText none

.elements
  .root 0 "Castle.w3x" 0 expanded 1 parent -1
  .category 33554433 "Init" 0 expanded 1 parent 0

  .trigger "Start" comment 0 id 50331648 enable 1 custom 0 initiallyOff 0 mapInit 1 parent 33554433
  .description "" .end
  .ECAs
    .event 0 MapInitializationEvent enable 1
    .endECA
  .endECAs

  .comment "Note" comment 1 id 50331649 enable 1 custom 0 initiallyOff 0 mapInit 0 parent 33554433
  .description "Read me" .end

  .customTextTrigger "Lib" comment 0 id 50331650 enable 1 custom 1 initiallyOff 0 mapInit 0 parent 0
  .description "" .end
  .customText "function Lib takes nothing returns nothing
endfunction" .end

  .variableRef 100663296 "hero" parent 0

.endElements

)txt";

TEST(EditorTriggersVersions, Version131Format7WithCustomTextFormat1) {
  expectBothWays({"131", version131File(), version131Custom(),
                  frame("0x80000004 format 7", kVersion131Text)});
}

// A Reign of Chaos map saved by the 1.31 editors: the fields of format 4, a
// custom text file of format 0 without comment and common text.
TEST(EditorTriggersVersions, Version131Format4WithCustomTextFormat0) {
  expectBothWays({"131f4", version131Format4File(), version131Format0Custom(), frame("0x80000004 format 4", R"txt(
.elementCount root 1
.elementCount library 0
.elementCount category 0
.elementCount trigger 1
.elementCount comment 0
.elementCount customTextTrigger 0
.elementCount variableRef 0
.elementCount unknown 0

.long 1

.variables
.endVariables

.customTextFile version 0x80000004 format 0

.elements
  .root 0 "Old.w3m" expanded 1 parent -1

  .trigger "Start" id 50331648 enable 1 custom 0 initiallyOff 0 mapInit 0 parent 0
  .description "" .end
  .ECAs
    .action 0 SetUnitLifePercentBJ enable 1
      .param function "GetTriggerUnit" .end 1 3 "GetTriggerUnit" .end 1
      .param string "50" .end 0
    .endECA
  .endECAs
  .customText "" .end

.endElements

)txt")});
}

// The 1.31 test release: its custom text file counts its texts and ends with
// eight bytes no reader explains, which the text keeps; the rest of its text
// is the 1.31 file's.
TEST(EditorTriggersVersions, Version131TestReleaseWithItsTrailingBytes) {
  std::string text =
      replaced(kVersion131Text, ".customTextFile version 0x80000004",
               ".customTextFile version 0x80000001");
  text = replaced(text, "\n.endElements", "\n.customTextTail 0000000000000000\n\n.endElements");
  expectBothWays({"131test", version131File(kV131Test), version131TestCustom(),
                  frame("0x80000001 format 7", text)});
}

// check tells where a file made from the text first differs by the record
// and field there.
TEST(EditorTriggersVersions, TheFieldAtAnOffset) {
  FILE* wtg = streamWith(version7File());
  struct Case {
    int64_t offset;
    const char* field;
  } cases[] = {
      {5, "version"},
      {57, "variable 1: isInited"},
      {67, "trigger 1: name"},
      {71, "trigger 1 \"Init\": description"},
      {static_cast<int64_t>(version7File().size()), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editorTriggersFieldAt(wtg, c.offset, TriggerData()), c.field) << c.offset;
  }
  std::fclose(wtg);
}

}  // namespace
