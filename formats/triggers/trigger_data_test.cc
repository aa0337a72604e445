// The parameter counts by kind and name: the built-in table, the reading of
// TriggerData.txt files and what each source overrides.
#include "formats/triggers/trigger_data.h"

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "formats/triggers/trigger_data_table.h"
#include "tests/support.h"

#ifndef W3TEXT_TRIGGER_DATA_DIR
#error "W3TEXT_TRIGGER_DATA_DIR must name the folder of the game's TriggerData.txt files"
#endif

// How a failing check shows the values.
void PrintTo(const TriggerDataEntry& entry, std::ostream* out) {
  *out << "{" << entry.kind << ", \"" << entry.name << "\", " << entry.count << "}";
}
void PrintTo(const TriggerDataProblem& problem, std::ostream* out) {
  *out << "{" << problem.line << ", \"" << problem.message << "\"}";
}

namespace {

using Kind = TriggerData::Kind;

struct Lookup {
  int32_t kind;
  std::string name;
  int32_t count;
};

void expectCounts(const TriggerData& data, const std::vector<Lookup>& lookups) {
  for (const Lookup& lookup : lookups) {
    EXPECT_EQ(data.parameterCount(lookup.kind, lookup.name), lookup.count)
        << "kind " << lookup.kind << " \"" << lookup.name << "\"";
  }
}

// The game's file of a version, or "" when the folder is absent.
std::string gameFile(const std::string& version) {
  std::string path = std::string(W3TEXT_TRIGGER_DATA_DIR) + "/TriggerData_" + version + ".txt";
  return fileExists(path) ? readFile(path) : "";
}

TEST(TriggerDataTableTest, RowsAreSortedOnceEach) {
  // The lookup is a binary search over the rows.
  ASSERT_GT(triggerDataTableSize, 0);
  for (int i = 1; i < triggerDataTableSize; ++i) {
    const TriggerDataRow& before = triggerDataTable[i - 1];
    const TriggerDataRow& row = triggerDataTable[i];
    EXPECT_LT(std::tie(before.kind, before.name), std::tie(row.kind, row.name))
        << "row " << i << ": " << row.name;
  }
  for (int i = 0; i < triggerDataTableSize; ++i) {
    EXPECT_GE(triggerDataTable[i].kind, 0);
    EXPECT_LE(triggerDataTable[i].kind, 3);
    EXPECT_GE(triggerDataTable[i].count, 0);
  }
}

TEST(TriggerDataTest, BuiltinCountsByKindAndName) {
  TriggerData data;
  expectCounts(data, {
                         {Kind::kEvent, "MapInitializationEvent", 0},
                         // The trigger the event registers is not counted.
                         {Kind::kEvent, "TriggerRegisterTimerEventSingle", 1},
                         {Kind::kEvent, "TriggerRegisterPlayerChatEvent", 3},
                         {Kind::kCondition, "OperatorCompareInteger", 3},
                         // The custom script condition is named by one blank.
                         {Kind::kCondition, " ", 1},
                         {Kind::kAction, "DoNothing", 0},
                         {Kind::kAction, "CinematicFilterGenericBJ", 11},
                         // Known since 1.31 and 1.36.
                         {Kind::kAction, "BlzUnitHideAbility", 3},
                         {Kind::kAction, "BlzFrameSetText", 2},
                         {Kind::kCall, "GetTriggerUnit", 0},
                         {Kind::kCall, "GetUnitAbilityLevelSwapped", 2},
                         // The first row and the last: the search reaches both ends.
                         {triggerDataTable[0].kind, std::string(triggerDataTable[0].name),
                          triggerDataTable[0].count},
                         {triggerDataTable[triggerDataTableSize - 1].kind,
                          std::string(triggerDataTable[triggerDataTableSize - 1].name),
                          triggerDataTable[triggerDataTableSize - 1].count},
                         // Each kind is a name space of its own.
                         {Kind::kAction, "MapInitializationEvent", -1},
                         {Kind::kEvent, "DoNothing", -1},
                         {Kind::kCondition, "GetTriggerUnit", -1},
                         {Kind::kCall, " ", -1},
                         {4, "DoNothing", -1},
                         {-1, "DoNothing", -1},
                         // Names are case-sensitive and taken whole.
                         {Kind::kAction, "donothing", -1},
                         {Kind::kAction, "DoNothing ", -1},
                         {Kind::kCondition, "", -1},
                         {Kind::kCondition, "  ", -1},
                     });
}

// The table was generated from the newest file by the script; the parser here
// must read that file to the same rows, or a file given by the user would be
// read by other rules than the built-in one.
TEST(TriggerDataTest, TheParserReadsTheNewestFileAsTheTable) {
  std::string text = gameFile("newest_2.0.x");
  if (text.empty()) GTEST_SKIP() << "no TriggerData.txt files";
  ParsedTriggerData parsed = parseTriggerData(text);
  EXPECT_TRUE(parsed.problems.empty());
  std::map<std::pair<int32_t, std::string>, int32_t> counts;
  for (const TriggerDataEntry& entry : parsed.entries) {
    counts[{entry.kind, entry.name}] = entry.count;
  }
  EXPECT_EQ(counts.size(), static_cast<std::size_t>(triggerDataTableSize));
  for (int i = 0; i < triggerDataTableSize; ++i) {
    const TriggerDataRow& row = triggerDataTable[i];
    auto found = counts.find({row.kind, std::string(row.name)});
    if (found == counts.end()) {
      ADD_FAILURE() << "not in the file: " << row.kind << " \"" << row.name << "\"";
    } else {
      EXPECT_EQ(found->second, row.count) << row.kind << " \"" << row.name << "\"";
    }
  }
}

// The built-in table serves maps of every game version: no older file has a
// name the newest lacks or a count that differs from it. 1.27 and 1.31 end
// two lines with a comma (SetPlayerTaxRateBJ, SaveGame) that adds no
// parameter.
TEST(TriggerDataTest, OlderGameFilesAgreeWithTheTable) {
  TriggerData builtin;
  for (const char* version : {"1.27.1", "1.31.1_PTR", "1.32.9", "1.33.0"}) {
    std::string text = gameFile(version);
    if (text.empty()) GTEST_SKIP() << "no TriggerData.txt files";
    ParsedTriggerData parsed = parseTriggerData(text);
    EXPECT_TRUE(parsed.problems.empty()) << version;
    EXPECT_GT(parsed.entries.size(), 1000u) << version;
    for (const TriggerDataEntry& entry : parsed.entries) {
      EXPECT_EQ(builtin.parameterCount(entry.kind, entry.name), entry.count)
          << version << ": " << entry.kind << " \"" << entry.name << "\"";
    }
  }
}

TEST(TriggerDataTest, ParsingRules) {
  const char text[] =
      "[TriggerCategories]\n"
      "TC_NOTHING=WESTRING_TRIGCAT_NOTHING,ReplaceableTextures\\nothing.blp,1\n"
      "[TriggerEvents]\n"
      "// Value 0: first game version=0,unit\n"
      "MapInitializationEvent=0,nothing\n"
      "_MapInitializationEvent_Parameters=\"Map initialization\"\n"
      "_MapInitializationEvent_Defaults=\n"
      "Twice=0,unit,real\n"
      "  \t\n"
      "\n"
      "[TriggerConditions]\r\n"
      " =1,scriptcode\r\n"
      "[TriggerActions]\n"
      "Twice=1,unit\n"
      "Padded=0, unit ,\treal\t,\r\n"
      "Trailing=1,integer,player,,\n"
      "NothingAmongOthers=0,nothing,unit\n"
      "Bare=1\n"
      "[TriggerCalls]\n"
      "GetThing=1,0,unit,integer,real\n"
      "NoArguments=0,1,real\n"
      "NothingCall=0,0,boolean,nothing\n"
      "Repeated=0,0,unit,integer\n"
      "Repeated=0,0,unit\n"
      "[TriggerParams]\n"
      "Twice=0,a,b,c\n"
      "not a function line\n";
  ParsedTriggerData parsed = parseTriggerData(text);
  EXPECT_TRUE(parsed.problems.empty());
  std::vector<TriggerDataEntry> expected = {
      {Kind::kEvent, "MapInitializationEvent", 0},
      {Kind::kEvent, "Twice", 2},
      {Kind::kCondition, " ", 1},
      {Kind::kAction, "Twice", 1},
      {Kind::kAction, "Padded", 2},
      {Kind::kAction, "Trailing", 2},
      {Kind::kAction, "NothingAmongOthers", 2},
      {Kind::kAction, "Bare", 0},
      {Kind::kCall, "GetThing", 2},
      {Kind::kCall, "NoArguments", 0},
      {Kind::kCall, "NothingCall", 0},
      {Kind::kCall, "Repeated", 1},
      {Kind::kCall, "Repeated", 0},
  };
  EXPECT_EQ(parsed.entries, expected);

  // The same name in two kinds keeps both counts; the later line of a
  // repeated name wins.
  TriggerData data;
  EXPECT_TRUE(data.addFileText(text).empty());
  expectCounts(data, {
                         {Kind::kEvent, "Twice", 2},
                         {Kind::kAction, "Twice", 1},
                         {Kind::kCondition, "Twice", -1},
                         {Kind::kCall, "Twice", -1},
                         {Kind::kCall, "Repeated", 0},
                         {Kind::kCondition, " ", 1},
                         {Kind::kCall, "TC_NOTHING", -1},
                         {Kind::kEvent, "_MapInitializationEvent_Defaults", -1},
                     });
}

TEST(TriggerDataTest, MalformedLinesAreReportedAndTheOthersRead) {
  const char text[] =
      "[TriggerActions]\n"     // 1
      "NoEquals\n"             // 2
      "=0,unit\n"              // 3
      "Empty=\n"               // 4
      "Fine=0,unit\n"          // 5
      "[TriggerCalls]\n"       // 6
      "Short=0,1\n"            // 7
      "Commas=0,1,,\n"         // 8
      "Call=0,1,unit\n"        // 9
      "[TriggerEvents\n"       // 10
      "Skipped=0,unit\n"       // 11
      "[TriggerEvents]\n"      // 12
      "Later=0\n"              // 13
      "[TriggerParams]\n"      // 14
      "no equals here\n";      // 15
  ParsedTriggerData parsed = parseTriggerData(text);
  std::vector<TriggerDataProblem> problems = {
      {2, "no '=' after the function name"},
      {3, "no function name before '='"},
      {4, "expected at least 1 value after '='"},
      {7, "expected at least 3 values after '='"},
      {8, "expected at least 3 values after '='"},
      {10, "section header without ']'"},
  };
  EXPECT_EQ(parsed.problems, problems);
  std::vector<TriggerDataEntry> entries = {
      {Kind::kAction, "Fine", 1},
      {Kind::kCall, "Call", 0},
      {Kind::kEvent, "Later", 0},
  };
  EXPECT_EQ(parsed.entries, entries);

  TriggerData data;
  EXPECT_EQ(data.addFileText(text), problems);
  expectCounts(data, {
                         {Kind::kAction, "Fine", 1},
                         {Kind::kCall, "Call", 0},
                         {Kind::kEvent, "Later", 0},
                         {Kind::kCall, "Short", -1},
                         {Kind::kEvent, "Skipped", -1},
                     });
}

TEST(TriggerDataTest, LaterFilesOverrideEarlierOnesAndTheTableWithinTheirKind) {
  TriggerData data;
  EXPECT_TRUE(data.addFileText("[TriggerActions]\n"
                               "CreateNUnitsAtLoc=0,a\n"
                               "GetTriggerUnit=0,unit\n"
                               "[TriggerCalls]\n"
                               "CustomCall=0,0,unit,integer\n")
                  .empty());
  EXPECT_TRUE(data.addFileText("[TriggerActions]\n"
                               "CreateNUnitsAtLoc=0,a,b\n")
                  .empty());
  expectCounts(data, {
                         // Built in 5, the first file 1, the second 2.
                         {Kind::kAction, "CreateNUnitsAtLoc", 2},
                         {Kind::kCall, "CustomCall", 1},
                         // An action of that name leaves the built-in call alone.
                         {Kind::kAction, "GetTriggerUnit", 1},
                         {Kind::kCall, "GetTriggerUnit", 0},
                         {Kind::kEvent, "CreateNUnitsAtLoc", -1},
                         {Kind::kAction, "DoNothing", 0},
                     });
}

TEST(TriggerDataTest, SetAddsOrReplacesOneCount) {
  TriggerData data;
  EXPECT_TRUE(data.set(Kind::kCall, "FoundByWalking", 3));
  EXPECT_TRUE(data.set(Kind::kAction, "DoNothing", 2));
  EXPECT_FALSE(data.set(4, "OutOfRange", 1));
  EXPECT_FALSE(data.set(-1, "OutOfRange", 1));
  EXPECT_FALSE(data.set(Kind::kAction, "Negative", -1));
  EXPECT_FALSE(data.set(Kind::kAction, "CreateNUnitsAtLoc", -1));
  expectCounts(data, {
                         {Kind::kCall, "FoundByWalking", 3},
                         {Kind::kAction, "FoundByWalking", -1},
                         {Kind::kAction, "DoNothing", 2},
                         {4, "OutOfRange", -1},
                         {Kind::kAction, "Negative", -1},
                         {Kind::kAction, "CreateNUnitsAtLoc", 5},
                     });
  // A file added afterwards replaces a count that was set, as it replaces
  // the table's.
  EXPECT_TRUE(data.addFileText("[TriggerCalls]\nFoundByWalking=0,0,real,unit\n").empty());
  EXPECT_EQ(data.parameterCount(Kind::kCall, "FoundByWalking"), 1);
}

}  // namespace
