// The editor texts as their readers take them: a line at a time, each line
// a tag and its values.
//
// Blank lines and lines that start with "//" are skipped, indentation is
// free, and a "//" after the last value of a line is a comment. A line may
// be looked at before it is taken (a list runs as long as its lines carry
// its record's tag). The values of the taken line are read in order; a value
// that is not what the caller expects, or a word left over at the end, fails
// with a ConversionFailure that names the line and quotes it:
//
//   line 12: tree 17: angle: abc is not a real number
//     .tree LTlt variation 0 loc 1.5 2 0 angle abc ...
//
// where "tree 17: angle: " comes from the reader's context().
#ifndef FRAMEWORK_TEXT_LINES_H_
#define FRAMEWORK_TEXT_LINES_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "framework/text_file.h"

class TextLines {
 public:
  // The longest line taken (to within a block of 16 KB), so that a damaged
  // text cannot exhaust memory.
  static constexpr std::size_t kMaxLineBytes = 32u << 20;

  // Reads input (opened "r", at its start); not owned.
  explicit TextLines(FILE* input);
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  // What goes in front of a problem in a message: the record and field being
  // read. Empty by default.
  std::function<std::string()> context;

  // The tag of the next tagged line, without taking it; "" at the end of
  // the text.
  std::string_view peekTag();
  // Takes the looked-at line; its values are read next.
  void take();
  // Takes the next tagged line, which must carry tag.
  void expectLine(std::string_view tag);
  // True when only blanks or a comment are left on the line.
  bool atLineEnd() const;
  // Fails unless only blanks or a comment are left on the line.
  void finishLine();

  // The next word of the line; what names it when the line has ended.
  std::string_view word(const char* what);
  // Takes the word label, or fails.
  void expectWord(std::string_view label);
  // True, taking it, when the next word is label.
  bool takeWord(std::string_view label);
  // True when the rest of the line, after blanks, starts with prefix.
  bool nextStartsWith(std::string_view prefix);
  // A quoted string (lossless_text.h) into value.
  void quoted(std::string* value);
  // A whole number in [low, high]; "0x" and up to eight hexadecimal digits
  // are read too, as the 32 bits of a signed number (0x80000004).
  int64_t integer(int64_t low, int64_t high);
  // A value in double quotes that may go on over the next lines of the
  // text, which are then taken as they stand (blank lines and "//" lines
  // belong to it): it ends at a double quote followed by a blank and
  // terminator, and each line break in it is given as lineBreak.
  void multiLineValue(std::string* value, std::string_view terminator,
                      std::string_view lineBreak);
  // A real (lossless_text.h).
  float real();
  // An identifier (lossless_text.h) into bytes.
  void id(unsigned char bytes[4]);
  // A run of hexadecimal byte pairs, appended to bytes.
  void hex(std::string* bytes);

  // Fails with the line number, context(), problem and the line.
  [[noreturn]] void fail(const std::string& problem);

  int64_t lineNumber() const { return lineNumber_; }

 private:
  bool readTaggedLine();
  // The next line, whatever it holds; false at the end of the text.
  bool readLine();

  TextReader input_;
  std::string buffer_;
  std::string_view line_;  // the current line, inside buffer_
  int64_t lineNumber_ = 0;
  std::size_t position_ = 0;
  std::string_view tag_;
  bool held_ = false;   // line_ is a tagged line not yet taken
  bool atEnd_ = false;  // no tagged line is left
};

// A whole word as a decimal integer in [low, high]; false when it is not one.
bool parseWholeInteger(std::string_view word, int64_t low, int64_t high, int64_t* value);
// A whole word "0x" and one to eight lower-case hexadecimal digits, taken as
// the 32 bits of a signed number, in [low, high]; false when it is not one.
bool parseHexInteger(std::string_view word, int64_t low, int64_t high, int64_t* value);

#endif  // FRAMEWORK_TEXT_LINES_H_
