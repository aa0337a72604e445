// The function table: the built-in list and the two extra functions files.
#include <sys/resource.h>

#include <csignal>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "formats/triggers/function_table.h"
#include "formats/triggers/triggers_test_support.h"

namespace triggers_test {
namespace {

// The test expects exactly 1834 built-in rows. insert's second member is false for a name already
// in the set, so each repeated name fails with that name in the message, and every count must lie
// from 0 to 11.
TEST(BuiltinFunctionsTest, EachNameOnceWithItsCount) {
  ASSERT_EQ(builtinFunctionCount, 1834);
  std::set<std::string> names;
  for (int i = 0; i < builtinFunctionCount; ++i) {
    EXPECT_TRUE(names.insert(builtinFunctions[i].name).second) << builtinFunctions[i].name;
    EXPECT_GE(builtinFunctions[i].parameterCount, 0);
    EXPECT_LE(builtinFunctions[i].parameterCount, 11);
  }
}

class FunctionTableTest : public WithExtraFunctionsFolder {};

// Makes a table in a process whose files may not grow beyond bytes.
void loadWithFilesLimitedTo(const std::string& folder, rlim_t bytes) {
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process, so the table's writer sees the failure and the constructor reaches fatalError.
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
  FunctionTable table(folder);
}

// With an empty folder the table holds no extras, so every count comes from the built-in index.
// Lookups match the whole name exactly: a lowercase first letter, a trailing blank or an empty
// name each give -1.
TEST_F(FunctionTableTest, BuiltinCounts) {
  FunctionTable table(folder.path());
  EXPECT_EQ(table.extraCount(), 0);
  struct Case {
    const char* name;
    int32_t count;
  } cases[] = {
      {"MapInitializationEvent", 0},
      {"GetTeams", 0},
      {"TriggerRegisterTimerEventSingle", 2},
      {"TriggerRegisterPlayerChatEvent", 4},
      {"TransmissionFromUnitTypeWithNameBJ", 10},
      {"CinematicFilterGenericBJ", 11},
      {"mapInitializationEvent", -1},
      {"MapInitializationEvent ", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(table.parameterCount(c.name), c.count) << c.name;
}

// The words are split at blanks only. "Bar takes integer a, real b" counts 2 because "a," is taken
// as a name. "Open takes nothing\n" counts 1 because its last word is "nothing\n", not "nothing".
// The tab keeps "native\tTabbed" as one word, so that line is skipped. "Cut" counts its lone type
// and stops where no name follows. Lines without "takes" and lines starting "constant globals" add
// nothing.
TEST_F(FunctionTableTest, DeclarationsAreParsedAndWrittenOut) {
  folder.write("extraFunctionsIn.txt",
               "native Foo takes nothing returns nothing\r\n"
               "constant native Bar takes integer a, real b returns boolean\n"
               "function Baz takes unit u returns nothing\n"
               "native Open takes nothing\n"
               "native\tTabbed takes nothing returns nothing\n"
               "constant function X takes integer i returns integer\n"
               "constant globals Y takes nothing returns nothing\n"
               "\n"
               "   native   Spaced   takes   integer a   real b  returns nothing\n"
               "native Cut takes integer\n"
               "native Short\n"
               "native Words takes code c trigger t widget w returns nothing");
  FunctionTable table(folder.path());
  const std::string expected[] = {"Foo", "Bar", "Baz", "Open", "X", "Spaced", "Cut", "Words"};
  const int32_t counts[] = {0, 2, 1, 1, 1, 2, 1, 3};
  ASSERT_EQ(table.extraCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(table.extraFunctions()[i].name, expected[i]);
    EXPECT_EQ(table.extraFunctions()[i].parameterCount, counts[i]) << expected[i];
    EXPECT_EQ(table.parameterCount(expected[i].c_str()), counts[i]);
  }
  EXPECT_EQ(table.parameterCount("Tabbed"), -1);
  EXPECT_EQ(folder.read("extraFunctionsOut.txt"),
            dos("Foo 0\nBar 2\nBaz 1\nOpen 1\nX 1\nSpaced 2\nCut 1\nWords 3\n\n"));

  // The list written loads the same entries on the next run.
  FunctionTable again(folder.path());
  ASSERT_EQ(again.extraCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(again.extraFunctions()[i].name, expected[i]);
}

// Once the list file exists, the declarations are never read, so "Declared" stays unknown. A
// listed count wins over the built-in one. Of the two "Listed" rows, the first wins because the
// extras are searched in order. Names differing only in case are kept apart, and the list file is
// left untouched.
TEST_F(FunctionTableTest, TheListFileWinsOverDeclarationsAndTheBuiltinList) {
  folder.write("extraFunctionsIn.txt", "native Declared takes integer a returns nothing\n");
  folder.write("extraFunctionsOut.txt",
               "MapInitializationEvent 3\r\nListed 5\r\nListed 6\r\nlisted 1\r\n");
  FunctionTable table(folder.path());
  EXPECT_EQ(table.extraCount(), 4);
  EXPECT_EQ(table.parameterCount("MapInitializationEvent"), 3);
  EXPECT_EQ(table.parameterCount("Listed"), 5);
  EXPECT_EQ(table.parameterCount("listed"), 1);
  EXPECT_EQ(table.parameterCount("Declared"), -1);
  EXPECT_EQ(table.parameterCount("GetTeams"), 0);
  EXPECT_EQ(folder.read("extraFunctionsOut.txt"),
            "MapInitializationEvent 3\r\nListed 5\r\nListed 6\r\nlisted 1\r\n");
}

// An existing list file, even an empty one, keeps the declared B from being loaded. Loading stops
// at the first line without a word, so rows after a blank line are dropped. A last row without a
// line break is still read.
TEST_F(FunctionTableTest, AnEmptyLineEndsTheList) {
  struct Case {
    std::string list;
    int32_t count;
  } cases[] = {
      {"", 0},
      {"\n", 0},
      {"A 1\r\n\r\nB 2\r\n", 1},
      {"A 1\n   \nB 2\n", 1},
      {"A 1\nB 2", 2},
  };
  for (const Case& c : cases) {
    folder.write("extraFunctionsIn.txt", "native B takes integer a returns nothing\n");
    folder.write("extraFunctionsOut.txt", c.list);
    FunctionTable table(folder.path());
    EXPECT_EQ(table.extraCount(), c.count) << c.list;
    EXPECT_EQ(folder.read("extraFunctionsOut.txt"), c.list);
  }
}

// Two hundred declarations write far more than 100 bytes, so closing the list fails and the
// constructor removes the partial file. It then exits with status 1 and exactly the message shown.
// The limit holds only in the child process that EXPECT_EXIT runs, so the later table here parses
// the declarations afresh and finds all 200.
TEST_F(FunctionTableTest, AListThatCannotBeWrittenCompletelyIsRemoved) {
  // A list cut short would be loaded as it stands on every later run and
  // hide the functions it lost; without it the next run writes it again.
  std::string declarations;
  for (int i = 0; i < 200; ++i) {
    declarations += "native Function" + std::to_string(i) + " takes integer a returns nothing\n";
  }
  folder.write("extraFunctionsIn.txt", declarations);
  EXPECT_EXIT(loadWithFilesLimitedTo(folder.path(), 100), ::testing::ExitedWithCode(1),
              "^Failed to write extraFunctionsOut\\.txt!\n$");
  EXPECT_FALSE(folder.exists("extraFunctionsOut.txt"));

  FunctionTable table(folder.path());
  EXPECT_EQ(table.extraCount(), 200);
  EXPECT_EQ(table.parameterCount("Function199"), 1);
}

// With neither file, the constructor returns before opening anything for writing, so no list file
// is created.
TEST_F(FunctionTableTest, NeitherFileMeansTheBuiltinListAlone) {
  FunctionTable table(folder.path());
  EXPECT_EQ(table.extraCount(), 0);
  EXPECT_FALSE(folder.exists("extraFunctionsOut.txt"));
}

}  // namespace
}  // namespace triggers_test
