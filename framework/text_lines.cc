/*
 * Reads the suite's line-based text format through TextLines, which looks one tagged line ahead
 * and then takes words and values from it left to right. peekTag reads lines until one is neither
 * blank nor a // comment, holds it and stores its first word as the tag. take releases the line so
 * the next peek reads further. The value readers (word, integer, real, id, hex, quoted,
 * multiLineValue) advance position_ through the held line. Every error goes through fail, which
 * throws a ConversionFailure quoting the line number, the optional context and up to 200 bytes of
 * the line.
 */
#include "framework/text_lines.h"

#include <cstring>

#include "framework/conversion_failure.h"
#include "framework/lossless_text.h"
#include "framework/message.h"

namespace {

// How much of a line a message quotes.
constexpr std::size_t kQuotedLineChars = 200;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isCommentOrBlank(std::string_view line, std::size_t from) {
  while (from < line.size() && isBlank(line[from])) ++from;
  // From `from` on the line counts as empty when only blanks remain, or when the next non-blank
  // characters are //.
  return from == line.size() ||
         (from + 1 < line.size() && line[from] == '/' && line[from + 1] == '/');
}

// Reads one line of any length into buffer (which keeps its size between
// lines) and points line at it, without its line feed. False at the end of
// the input.
bool readWholeLine(TextReader& input, std::string& buffer, std::string_view* line,
                   std::size_t maxBytes, bool* tooLong) {
  constexpr std::size_t kPiece = 1 << 14;
  std::size_t used = 0;
  bool any = false;
  for (;;) {
    // The buffer grows in 16 KiB pieces and is never shrunk, so its allocation is reused across
    // lines.
    if (buffer.size() < used + kPiece) buffer.resize(used + kPiece);
    // Each call stores at most kPiece - 1 characters, so a long line arrives in several pieces.
    long got = input.readLine(buffer.data() + used, kPiece);
    if (got < 0) break;
    any = true;
    used += static_cast<std::size_t>(got);
    // A piece ending in a line feed finishes the line; the feed is left out of the view.
    if (got > 0 && buffer[used - 1] == '\n') {
      --used;
      break;
    }
    // Checked after each piece, so up to one piece beyond maxBytes may be read; the rest of the
    // line stays unread.
    if (used > maxBytes) {
      *tooLong = true;
      break;
    }
    // A last line without a line feed stops at the end of the file.
    if (input.atEnd()) break;
  }
  if (any) *line = std::string_view(buffer.data(), used);
  return any;
}

}  // namespace

bool parseWholeInteger(std::string_view word, int64_t low, int64_t high, int64_t* value) {
  std::size_t i = 0;
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    i = 1;
  }
  // Eleven digits hold every value a file field can take; more are refused.
  if (i == word.size() || word.size() - i > 11) return false;
  int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    // A non-digit wraps to a large unsigned value, so one comparison rejects it; for -42 the
    // magnitude is 42 and parsed is -42 before the range check.
    unsigned digit = static_cast<unsigned char>(word[i]) - '0';
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  int64_t parsed = negative ? -magnitude : magnitude;
  if (parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

bool parseHexInteger(std::string_view word, int64_t low, int64_t high, int64_t* value) {
  // Accepts only 0x followed by one to eight lowercase hexadecimal digits.
  if (word.size() <= 2 || word.size() > 10 || !word.starts_with("0x")) return false;
  uint32_t bits = 0;
  for (char c : word.substr(2)) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    bits = bits << 4 | static_cast<uint32_t>(digit);
  }
  // The bits are read as a signed 32-bit value: 0xffffffff gives -1 and 0x80000000 gives
  // -2147483648.
  int64_t parsed = static_cast<int32_t>(bits);
  if (parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

TextLines::TextLines(FILE* input) : input_(input) {}

bool TextLines::readLine() {
  bool tooLong = false;
  if (!readWholeLine(input_, buffer_, &line_, kMaxLineBytes, &tooLong)) return false;
  ++lineNumber_;
  position_ = 0;
  if (tooLong) {
    // The view is cut to the length fail quotes before fail throws.
    line_ = line_.substr(0, kQuotedLineChars);
    held_ = false;
    fail(formatMessage("the line is longer than %zu bytes", kMaxLineBytes));
  }
  return true;
}

bool TextLines::readTaggedLine() {
  for (;;) {
    if (!readLine()) return false;
    while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
    // Blank and // comment lines are skipped. The tag is the line's first word, and position_
    // stays just after it for the value readers.
    if (isCommentOrBlank(line_, position_)) continue;
    std::size_t start = position_;
    while (position_ < line_.size() && !isBlank(line_[position_])) ++position_;
    tag_ = line_.substr(start, position_ - start);
    return true;
  }
}

std::string_view TextLines::peekTag() {
  // Once the input has ended, atEnd_ prevents further reads and every later peek returns an empty
  // tag.
  if (!held_ && !atEnd_) {
    if (readTaggedLine()) {
      held_ = true;
    } else {
      atEnd_ = true;
    }
  }
  return held_ ? tag_ : std::string_view();
}

void TextLines::take() { held_ = false; }

void TextLines::expectLine(std::string_view tag) {
  std::string_view found = peekTag();
  if (found.empty()) {
    fail(formatMessage("the text ends where %.*s was expected", static_cast<int>(tag.size()),
                       tag.data()));
  }
  // The line is taken even when the tag does not match, before fail throws.
  take();
  if (found != tag) {
    fail(formatMessage("expected %.*s here, found %.*s", static_cast<int>(tag.size()), tag.data(),
                       static_cast<int>(found.size()), found.data()));
  }
}

bool TextLines::atLineEnd() const { return isCommentOrBlank(line_, position_); }

void TextLines::finishLine() {
  if (atLineEnd()) return;
  while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
  std::size_t end = position_;
  while (end < line_.size() && !isBlank(line_[end])) ++end;
  // Only the first stray word is quoted in the message.
  std::string_view left = line_.substr(position_, end - position_);
  fail(formatMessage("unexpected %.*s after the last value of the line",
                     static_cast<int>(left.size()), left.data()));
}

std::string_view TextLines::word(const char* what) {
  const char* data = line_.data();
  const char* end = data + line_.size();
  const char* p = data + position_;
  while (p < end && isBlank(*p)) ++p;
  // A // comment ends the line for word as well.
  if (p == end || (p + 1 < end && p[0] == '/' && p[1] == '/')) [[unlikely]] {
    position_ = static_cast<std::size_t>(p - data);
    fail(formatMessage("the line ends where %s was expected", what));
  }
  const char* start = p;
  while (p < end && !isBlank(*p)) ++p;
  position_ = static_cast<std::size_t>(p - data);
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

void TextLines::expectWord(std::string_view label) {
  const char* data = line_.data();
  const char* end = data + line_.size();
  const char* p = data + position_;
  while (p < end && isBlank(*p)) ++p;
  std::size_t size = label.size();
  // The label must match and end at a blank or at the line's end, so label x does not match xy.
  if (static_cast<std::size_t>(end - p) >= size && std::memcmp(p, label.data(), size) == 0 &&
      (p + size == end || isBlank(p[size]))) [[likely]] {
    position_ = static_cast<std::size_t>(p + size - data);
    return;
  }
  std::string expected(label);
  // word() reports the line's end itself when nothing follows; otherwise the word it finds goes
  // into the mismatch message.
  std::string_view found = word(expected.c_str());
  fail(formatMessage("expected %s, found %.*s", expected.c_str(), static_cast<int>(found.size()),
                     found.data()));
}

// Unlike expectWord, a missing or different word returns false without failing, though position_
// has still moved past leading blanks.
bool TextLines::takeWord(std::string_view label) {
  if (!nextStartsWith(label)) return false;
  std::size_t end = position_ + label.size();
  if (end < line_.size() && !isBlank(line_[end])) return false;
  position_ = end;
  return true;
}

bool TextLines::nextStartsWith(std::string_view prefix) {
  while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
  return line_.substr(position_).starts_with(prefix);
}

void TextLines::multiLineValue(std::string* value, std::string_view terminator,
                               std::string_view lineBreak) {
  if (!nextStartsWith("\"")) {
    if (atLineEnd()) fail("the line ends where a value in double quotes was expected");
    std::string_view found = word("a value");
    fail(formatMessage("%.*s is not a value in double quotes", static_cast<int>(found.size()),
                       found.data()));
  }
  ++position_;
  int64_t firstLine = lineNumber_;
  value->clear();
  for (;;) {
    // The value ends at a double quote followed by a blank, the terminator
    // and a blank or the line's end.
    for (std::size_t from = position_;;) {
      std::size_t quote = line_.find('"', from);
      if (quote == std::string_view::npos) break;
      std::string_view after = line_.substr(quote + 1);
      // Example: with terminator END and the line abc" END, after is " END" (size 4 > 3), so the
      // value gets abc and position_ moves to 8, the line's end.
      if (after.size() > terminator.size() && after[0] == ' ' &&
          after.substr(1, terminator.size()) == terminator &&
          (after.size() == terminator.size() + 1 || isBlank(after[terminator.size() + 1]))) {
        value->append(line_.substr(position_, quote - position_));
        position_ = quote + 2 + terminator.size();
        return;
      }
      // A quote not followed this way belongs to the value; the search resumes after it.
      from = quote + 1;
    }
    // With no closing quote on this line, the rest of it joins the value; lineBreak is appended
    // after the next line is read, then that line is scanned from its start.
    value->append(line_.substr(position_));
    if (!readLine()) {
      fail(formatMessage("the text ends inside the value that starts on line %lld",
                         static_cast<long long>(firstLine)));
    }
    value->append(lineBreak);
  }
}

void TextLines::quoted(std::string* value) {
  while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
  if (position_ == line_.size()) fail("the line ends before this string");
  std::string problem;
  // parseQuoted advances position_ itself and supplies its own message.
  if (!parseQuoted(line_, &position_, value, &problem)) fail(problem);
  if (position_ < line_.size() && !isBlank(line_[position_])) {
    fail("a blank must follow the closing double quote");
  }
}

int64_t TextLines::integer(int64_t low, int64_t high) {
  std::string_view found = word("a number");
  int64_t value;
  // Decimal is tried first, then 0x hexadecimal; both are bounded by low and high.
  if (!parseWholeInteger(found, low, high, &value) && !parseHexInteger(found, low, high, &value)) {
    fail(formatMessage("%.*s is not a whole number from %lld to %lld",
                       static_cast<int>(found.size()), found.data(),
                       static_cast<long long>(low), static_cast<long long>(high)));
  }
  return value;
}

float TextLines::real() {
  std::string_view found = word("a real number");
  float value;
  if (!parseLosslessReal(found, &value)) {
    fail(formatMessage("%.*s is not a real number", static_cast<int>(found.size()),
                       found.data()));
  }
  return value;
}

void TextLines::id(unsigned char bytes[4]) {
  std::string_view found = word("an identifier");
  if (!parseId(found, bytes)) {
    fail(formatMessage(
        "%.*s is not an identifier (one to four characters, <NONE> or \\xHH escapes)",
        static_cast<int>(found.size()), found.data()));
  }
}

void TextLines::hex(std::string* bytes) {
  std::string_view found = word("hexadecimal bytes");
  if (!parseHex(found, bytes)) {
    fail(formatMessage("%.*s is not a run of hexadecimal byte pairs",
                       static_cast<int>(found.size()), found.data()));
  }
}

void TextLines::fail(const std::string& problem) {
  // The message always starts with the line number, which is 0 before any line is read; the line
  // itself is quoted only once one has been read.
  std::string message = formatMessage("line %lld: ", static_cast<long long>(lineNumber_));
  // context is called only when it is set, and its text precedes the problem.
  if (context) message += context();
  message += problem;
  if (lineNumber_ > 0) {
    message += "\n  ";
    if (line_.size() > kQuotedLineChars) {
      message += line_.substr(0, kQuotedLineChars);
      message += "...";
    } else {
      message += line_;
    }
  }
  throw ConversionFailure(message);
}
