/*
 * Tests of TextLines that feed a short text through a stream from streamWith and check the peeked
 * tags, the values taken and the exact wording of each failure. Lines owns the stream and hands
 * out its reader; failureOf runs one read and returns the ConversionFailure text, so a test
 * compares whole messages, quoted line included.
 */
#include "framework/text_lines.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "framework/conversion_failure.h"
#include "tests/support.h"

namespace {

// The text given, taken line by line in a test.
class Lines {
 public:
  // file_ is declared before lines_, so it is opened first and the reader is built on a live
  // stream.
  explicit Lines(const std::string& text) : file_(streamWith(text)), lines_(file_) {}
  ~Lines() { std::fclose(file_); }
  TextLines& operator*() { return lines_; }
  TextLines* operator->() { return &lines_; }

 private:
  FILE* file_;
  TextLines lines_;
};

// Gives "" when the read succeeds, so a test that expects a failure still fails visibly.
std::string failureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ConversionFailure& failure) {
    return failure.what();
  }
  return "";
}

TEST(TextLines, TagsAreLookedAtBeforeTheyAreTaken) {
  // One text with a comment line, a blank line, indentation, a CR LF ending and a trailing
  // comment; .second is the fourth line.
  Lines lines("// a comment\n\n  .first 1\r\n\t.second two // after\n");
  EXPECT_EQ(lines->peekTag(), ".first");
  EXPECT_EQ(lines->peekTag(), ".first");
  lines->take();
  EXPECT_EQ(lines->integer(0, 9), 1);
  lines->finishLine();
  lines->expectLine(".second");
  // Only a whole word matches: "tw" is a prefix of "two" and is refused without taking it.
  EXPECT_FALSE(lines->takeWord("tw"));
  EXPECT_TRUE(lines->takeWord("two"));
  EXPECT_TRUE(lines->atLineEnd());
  EXPECT_EQ(lines->peekTag(), "");
  // Peeking past the end leaves the count at the last line read, four here.
  EXPECT_EQ(lines->lineNumber(), 4);
}

TEST(TextLines, NumbersInDecimalOrAsThe32BitsInHexadecimal) {
  Lines lines(".n 0x80000004 -5 +7 0x1g 12a\n");
  lines->expectLine(".n");
  // 0x80000004 is 2147483652, taken as 32 signed bits: 2147483652 - 4294967296 = -2147483644.
  EXPECT_EQ(lines->integer(INT32_MIN, UINT32_MAX), -2147483644);
  EXPECT_EQ(lines->integer(-9, 9), -5);
  EXPECT_EQ(lines->integer(-9, 9), 7);
  EXPECT_EQ(failureOf([&] { lines->integer(0, 99); }),
            "line 1: 0x1g is not a whole number from 0 to 99\n  .n 0x80000004 -5 +7 0x1g 12a");
  // The failing 0x1g was still taken, so this read meets 12a.
  EXPECT_EQ(failureOf([&] { lines->integer(0, 99); }),
            "line 1: 12a is not a whole number from 0 to 99\n  .n 0x80000004 -5 +7 0x1g 12a");
}

// The long values of the trigger texts: a value that goes on over the next
// lines, whatever they hold, up to a double quote, a blank and the
// terminator.
TEST(TextLines, AMultiLineValueTakesTheLinesItSpans) {
  Lines lines(
      ".text \"first \"quoted\" .endless\n"
      "\n"
      "// part of the value\n"
      "last\" .end more\n"
      ".next\n");
  lines->expectLine(".text");
  std::string value;
  lines->multiLineValue(&value, ".end", "\r\n");
  // Blank and comment lines stay in the value and each break becomes "\r\n"; the quote before "
  // .endless" does not end it, because the terminator must be a whole word.
  EXPECT_EQ(value, "first \"quoted\" .endless\r\n\r\n// part of the value\r\nlast");
  EXPECT_TRUE(lines->takeWord("more"));
  EXPECT_EQ(lines->peekTag(), ".next");

  Lines open(".text \"never closed\n.next\n");
  open->expectLine(".text");
  // The failure is reported on the line where the text ran out and quotes that line.
  EXPECT_EQ(failureOf([&] { open->multiLineValue(&value, ".end", "\n"); }),
            "line 2: the text ends inside the value that starts on line 1\n  .next");
}

TEST(TextLines, ALineBeyondTheLimitIsRefused) {
  // A whole megabyte over the limit, so the refusal does not hinge on the rounding to 16 KB
  // blocks.
  std::string line = ".big " + std::string(TextLines::kMaxLineBytes + (1 << 20), 'x') + "\n";
  Lines lines(line);
  std::string failure = failureOf([&] { lines->peekTag(); });
  // Only the first line of the message is compared; the quoted line would be huge.
  EXPECT_EQ(failure.substr(0, failure.find('\n')),
            "line 1: the line is longer than 33554432 bytes");
}

}  // namespace
