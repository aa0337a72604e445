// The value forms of the trigger text that the other editor texts do not
// have, written so that they read back to the very same bytes
// (the read functions below take them from a line of framework/text_lines.h):
//
// Names (functions, variables, types): the bytes as a bare word when they
// are a plain one (printable ASCII without blanks or double quotes, not
// starting with "//"), else the quoted form of lossless_text.h.
//
// Long values (descriptions, comments, scripts, parameter values), which may
// span lines of the text:
//   "..." .end      every line break a CR LF, no lone CR or LF, and no
//                   double quote followed by " .end" in the value;
//   lf "..." .end   every line break a lone LF, no CR at all, same rule;
//   e"..."          the escaped form of lossless_text.h otherwise.
//
// Stored texts (a length and that many bytes, the custom text file's):
//   none               length 0;
//   <long value>       the value and a zero byte counted in the length;
//   <long value> noZero  the value without a zero byte;
//   hex 4142004344     any other bytes (zero bytes inside).
#ifndef FORMATS_TRIGGERS_TRIGGER_TEXT_VALUES_H_
#define FORMATS_TRIGGERS_TRIGGER_TEXT_VALUES_H_

#include <string>
#include <string_view>

#include "framework/text_lines.h"

// The closing word of a long value, and the word before the value of one
// whose line breaks are lone line feeds.
inline constexpr std::string_view kLongValueEnd = ".end";
inline constexpr std::string_view kLineFeedWord = "lf";
// A stored text of length 0, one of that many bytes without a zero byte,
// and one given as bytes.
inline constexpr std::string_view kNoTextWord = "none";
inline constexpr std::string_view kNoZeroWord = "noZero";
inline constexpr std::string_view kHexWord = "hex";

// Each appends the form to out, a text whose line feeds the text writer
// turns into CR LF pairs.
void appendName(std::string& out, std::string_view name);
void appendLongValue(std::string& out, std::string_view value);
void appendStoredText(std::string& out, std::string_view bytes);

// Each reads its form from the line of lines being read, into value.
void readName(TextLines& lines, std::string* value);
void readLongValue(TextLines& lines, std::string* value);
void readStoredText(TextLines& lines, std::string* bytes);

#endif  // FORMATS_TRIGGERS_TRIGGER_TEXT_VALUES_H_
