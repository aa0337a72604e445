// The trigger text as its reader takes it: tagged lines with their values,
// as every editor text has them (framework/text_lines.h), and the values of
// trigger_text_values.h, among them long values that go on over the next
// lines of the text, which are then taken as they are (a blank line or one
// starting with "//" inside a long value belongs to it).
//
// A value that is not what the caller expects fails with a
// ConversionFailure that names the line and quotes it:
//
//   line 12: trigger 3 "Init": action 2 SetUnitLifeBJ: expected .param here, found .endECA
//     .endECA
#ifndef FORMATS_TRIGGERS_TRIGGER_TEXT_LINES_H_
#define FORMATS_TRIGGERS_TRIGGER_TEXT_LINES_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "framework/text_file.h"

class TriggerTextLines {
 public:
  // The longest line taken, so that a damaged text cannot exhaust memory.
  static constexpr std::size_t kMaxLineBytes = 32u << 20;

  // Reads input (opened "r", at its start); not owned.
  explicit TriggerTextLines(FILE* input);
  TriggerTextLines(const TriggerTextLines&) = delete;
  TriggerTextLines& operator=(const TriggerTextLines&) = delete;

  // What goes in front of a problem in a message: the record being read.
  std::function<std::string()> context;

  // The tag of the next tagged line, without taking it; "" at the end.
  std::string_view peekTag();
  void take();
  // Takes the next tagged line, which must carry tag.
  void expectLine(std::string_view tag);
  bool atLineEnd() const;
  // Fails unless only blanks or a comment are left on the line.
  void finishLine();

  std::string_view word(const char* what);
  void expectWord(std::string_view label);
  // True, taking it, when the next word is label.
  bool takeWord(std::string_view label);
  // A whole number in [low, high]; "0x" and up to eight hexadecimal digits
  // are read too, as the 32 bits of a signed number (0x80000004).
  int64_t integer(int64_t low, int64_t high);
  // A string in the quoted form of lossless_text.h.
  void quoted(std::string* value);
  // A bare or quoted name.
  void name(std::string* value);
  // A long value.
  void longValue(std::string* value);
  // A stored text, as the bytes the file holds after the length.
  void storedText(std::string* bytes);
  // A run of hexadecimal byte pairs, appended to bytes.
  void hex(std::string* bytes);

  [[noreturn]] void fail(const std::string& problem);

  int64_t lineNumber() const { return lineNumber_; }

 private:
  // The next line, whatever it holds, into line_; false at the end.
  bool readLine();
  bool readTaggedLine();
  void skipBlanks();

  TextReader input_;
  std::string buffer_;
  std::string_view line_;
  int64_t lineNumber_ = 0;
  std::size_t position_ = 0;
  std::string_view tag_;
  bool held_ = false;
  bool atEnd_ = false;
};

#endif  // FORMATS_TRIGGERS_TRIGGER_TEXT_LINES_H_
