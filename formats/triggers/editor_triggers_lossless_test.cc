// What the trigger text keeps that a plain text would lose: odd bytes in
// names and values, texts of every stored length, more or fewer custom
// texts than triggers, bytes after the last record; and the nesting limit
// of both directions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/triggers/editor_triggers_test_support.h"
#include "formats/triggers/trigger_nesting.h"
#include "framework/text_lines.h"

namespace {

using namespace editor_triggers_test;

// Both ways through the text; the text must hold every line of needles.
void expectSurvives(const char* title, const std::string& wtg,
                    const std::optional<std::string>& wct,
                    const std::vector<std::string>& needles) {
  TextRun run = toText(wtg, wct);
  ASSERT_EQ(run.error, "") << title;
  for (const std::string& needle : needles) {
    EXPECT_NE(run.text.find(dos(needle)), std::string::npos)
        << title << ": " << needle << "\n" << run.text;
  }
  FileRun back = toFiles(run.text);
  EXPECT_EQ(back.error, "") << title;
  EXPECT_EQ(back.wtg, wtg) << title;
  EXPECT_EQ(back.wct, wct) << title;
}

// A version 7 trigger without ECAs.
std::string describedTrigger(const std::string& name, const std::string& description) {
  Bytes b;
  b.str(name).str(description).i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
  return b;
}

TEST(EditorTriggersLossless, NamesAndValuesWithAnyBytes) {
  std::string odd = "a\x01 \"b\"";
  Bytes variables;
  variables.raw("WTG!").i32(7).i32(0).i32(2).i32(1);
  variables.str("my var").str("unit").i32(1).i32(0).i32(1).i32(0).str("say \"hi\"");
  variables.i32(1).raw(describedTrigger(odd, "line\ronly CR"));
  expectSurvives("odd bytes", variables, std::nullopt,
                 {"  .variable \"my var\" type unit u1 1 isArray 0 size 1 isInited 0 value "
                  "e\"say \\\"hi\\\"\"\n",
                  "  .trigger e\"a\x01 \\\"b\\\"\" comment 0 enable 1",
                  "  .description e\"line\\ronly CR\"\n"});

  // Parameter values: a double quote inside the long form, a closing quote
  // and .end inside needs the escaped form, and a function named by one
  // blank (the custom script condition) is quoted.
  std::string wtg = classicFile(
      7, {classicTrigger(7, "T",
                         {eca(true, 1, {}, " ", {param(3, "x = \"a\"")}),
                          eca(true, 2, {}, "CustomScriptCode", {param(3, "s\" .end \"")})})});
  expectSurvives("values", wtg, std::nullopt,
                 {"    .condition 0 \" \" enable 1\n      .param string \"x = \"a\"\" .end 0\n",
                  "      .param string e\"s\\\" .end \\\"\" 0\n"});
}

TEST(EditorTriggersLossless, LongTextsKeepTheirLineBreaks) {
  std::string wtg = classicFile(7, {describedTrigger("T", "first\r\nsecond\r\n"),
                                    describedTrigger("S", "lf\nonly")});
  Bytes wct;
  wct.i32(1).str("comment\n\n// not a comment line").raw(zeroText("mixed\r\nand\nbreaks"));
  wct.i32(2).raw(zeroText("function F takes nothing returns nothing\nendfunction\n"));
  wct.raw(zeroText("\r\n"));
  expectSurvives("line breaks", wtg, std::string(wct),
                 {"  .description \"first\nsecond\n\" .end\n",
                  "  .description lf \"lf\nonly\" .end\n",
                  ".commonCustomComment lf \"comment\n\n// not a comment line\" .end\n",
                  ".commonCustomText e\"mixed\\r\\nand\\nbreaks\"\n",
                  "  .customText lf \"function F takes nothing returns nothing\nendfunction\n\" "
                  ".end\n",
                  "  .customText \"\n\" .end\n"});
}

TEST(EditorTriggersLossless, CustomTextsOfEveryStoredLength) {
  std::string wtg = classicFile(4, {classicTrigger(4, "A", {}), classicTrigger(4, "B", {}),
                                    classicTrigger(4, "C", {}), classicTrigger(4, "D", {})});
  std::string wct = Bytes()
                        .i32(0)
                        .i32(6)
                        .raw(text(""))                            // length 0
                        .raw(zeroText(""))                        // a lone zero byte
                        .raw(text("no zero"))                     // a tool's text
                        .raw(text(std::string("a\0b", 3)))        // a zero byte inside
                        .raw(zeroText("extra"))                   // beyond the triggers
                        .raw(text(""));
  expectSurvives("lengths", wtg, wct,
                 {"  .trigger \"A\" enable 1 custom 0 initiallyOff 0 mapInit 0 category 0\n"
                  "  .description \"\" .end\n  .ECAs\n  .endECAs\n\n  .trigger \"B\"",
                  "  .customText \"\" .end\n", "  .customText \"no zero\" .end noZero\n",
                  "  .customText hex 610062\n", "  .extraCustomText \"extra\" .end\n",
                  "  .extraCustomText none\n"});

  // Fewer texts than triggers: the last triggers have none.
  std::string fewer = Bytes().i32(0).i32(1).raw(zeroText("x"));
  expectSurvives("fewer", wtg, fewer,
                 {"  .customText \"x\" .end\n", "  .customText absent\n"});
}

TEST(EditorTriggersLossless, BytesAfterTheLastRecordOfEitherFile) {
  std::string wtg = classicFile(7, {describedTrigger("T", "")}) + std::string("\xff\x00\x01", 3);
  std::string wct = Bytes()
                        .raw(Bytes().i32(static_cast<int32_t>(0x80000004u)))
                        .i32(0)
                        .raw(zeroText("a"))
                        .raw(std::string("\x09\x00\x00", 3));
  // A 1.31 custom text file reads texts to its end: the three bytes left do
  // not make one.
  TextRun run = toText(wtg, wct);
  EXPECT_EQ(run.summary.tailBytes, 3);
  EXPECT_EQ(run.summary.customTailBytes, 3);
  expectSurvives("tails", wtg, wct, {"\n.customTextTail 090000\n", "\n.tail ff0001\n"});
}

// What no editor writes but the layout allows: a call holding ECAs, an array
// index after a call, an index flag other than 1 on any parameter.
TEST(EditorTriggersLossless, CallsWithECAsAndIndexesOfAnyKind) {
  Bytes call;
  call.i32(2).str("GetTriggerUnit").i32(1).i32(3).str("GetTriggerUnit").i32(1);
  call.i32(1).raw(eca(true, 2, 1, "DoNothing", {}));  // the call's ECAs
  call.i32(1).raw(param(3, "7"));                     // an array index after the call
  std::string wtg = classicFile(
      7, {classicTrigger(7, "T", {eca(true, 2, {}, "SetUnitLifePercentBJ",
                                      {std::string(call), param(3, "50", 2, param(3, "i"))})})});
  expectSurvives("oddities", wtg, std::nullopt,
                 {"      .param function \"GetTriggerUnit\" .end 1 3 \"GetTriggerUnit\" .end 1 "
                  "ecas index 1\n"
                  "        .callECAs\n"
                  "          .action 1 DoNothing enable 1\n"
                  "          .endECA\n"
                  "        .endCallECAs\n"
                  "        .param string \"7\" .end 0\n",
                  "      .param string \"50\" .end 0 index 2\n"
                  "        .param string \"i\" .end 0\n"});
}

// A call inside a call, 1,100 deep, with a modified editor's Nest taking
// one parameter.
std::string nestedFile(int depth) {
  std::string inner = param(3, "x");
  for (int i = 0; i < depth; ++i) inner = callParam(false, "Nest", {inner});
  return classicFile(4, {classicTrigger(4, "T", {eca(false, 2, {}, "Nest", {inner})})});
}

TEST(EditorTriggersLossless, NestingBeyondTheLimitEndsWithAMessage) {
  TriggerData data;
  ASSERT_TRUE(data.set(TriggerData::kCall, "Nest", 1));
  ASSERT_TRUE(data.set(TriggerData::kAction, "Nest", 1));
  TextRun shallow = toText(nestedFile(kMaxNesting - 2), std::nullopt, data);
  EXPECT_EQ(shallow.error, "");
  EXPECT_EQ(toFiles(shallow.text).wtg, nestedFile(kMaxNesting - 2));

  TextRun deep = toText(nestedFile(kMaxNesting + 100), std::nullopt, data);
  EXPECT_EQ(deep.error.substr(0, 7), "offset ");
  EXPECT_NE(deep.error.find("trigger 1 \"T\": ECAs and parameters nested deeper than 1000 levels"),
            std::string::npos)
      << deep.error;

  // The text nested as deep, written by hand.
  std::string lines = ".function action Nest 1\n.function call Nest 1\n\n.categories\n"
                      ".endCategories\n.long 1\n.variables\n.endVariables\n"
                      ".customTextFile none\n.triggers\n"
                      ".trigger \"T\" enable 1 custom 0 initiallyOff 0 mapInit 0 category 0\n"
                      ".description \"\" .end\n.ECAs\n.action 0 Nest enable 1\n";
  for (int i = 0; i < kMaxNesting + 100; ++i) {
    lines += ".param function \"Nest\" .end 1 3 \"Nest\" .end 1\n";
  }
  FileRun back = toFiles(frame("4", lines));
  EXPECT_NE(back.error.find(": ECAs and parameters nested deeper than 1000 levels"),
            std::string::npos)
      << back.error;
}

// A value on one line longer than any text line may be (32 MB) would give a
// text that does not convert back: the conversion ends instead. One byte
// less converts both ways.
TEST(EditorTriggersLossless, AValueTooLongForATextLineEndsTheConversion) {
  const std::size_t longest = TextLines::kMaxLineBytes - std::string("  .description \"").size() -
                              std::string("\" .end").size();
  TextRun fits = toText(classicFile(7, {describedTrigger("T", std::string(longest, 'x'))}),
                        std::nullopt);
  EXPECT_EQ(fits.error, "");
  EXPECT_EQ(toFiles(fits.text).error, "");

  TextRun over = toText(classicFile(7, {describedTrigger("T", std::string(longest + 1, 'x'))}),
                        std::nullopt);
  EXPECT_NE(over.error.find("trigger 1 \"T\": a value here would make a text line of more than "
                            "33554432 bytes, which no text may have"),
            std::string::npos)
      << over.error.substr(0, 200);
  EXPECT_TRUE(over.text.empty());
}

}  // namespace
