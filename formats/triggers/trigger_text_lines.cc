/*
 * Reads a line-based trigger text in which each line begins with a tag word followed by
 * blank-separated values, and a "//" may start a comment. readLine gathers one physical line into
 * a reused buffer, and line_ views into it until the next read. peekTag reads ahead to the next
 * line that is not blank or a comment and holds it until take(). The value readers then consume
 * that line from position_, and finishLine checks that nothing is left. Because peeking the next
 * line replaces line_, a line's values must be read before the following peekTag. Every error goes
 * through fail, which throws, so no reader returns after a failure.
 */
#include "formats/triggers/trigger_text_lines.h"

#include <cstring>

#include "formats/triggers/trigger_text_values.h"
#include "framework/conversion_failure.h"
#include "framework/lossless_text.h"
#include "framework/message.h"
#include "framework/text_lines.h"

namespace {

// How much of a line a message quotes.
constexpr std::size_t kQuotedLineChars = 200;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// True when only blanks remain from `from`, or the first non-blank starts "//": "  // x" is true,
// "  /" is false.
bool isCommentOrBlank(std::string_view line, std::size_t from) {
  while (from < line.size() && isBlank(line[from])) ++from;
  return from == line.size() ||
         (from + 1 < line.size() && line[from] == '/' && line[from + 1] == '/');
}

}  // namespace

TriggerTextLines::TriggerTextLines(FILE* input) : input_(input) {}

// Reads in pieces of 16384 bytes until a piece ends in '\n' or the input ends; the '\n' is
// dropped, and a final line without one still counts. It returns false only when no piece was
// read.
bool TriggerTextLines::readLine() {
  constexpr std::size_t kPiece = 1 << 14;
  std::size_t used = 0;
  bool any = false;
  for (;;) {
    // The buffer only grows, keeping room for one more full piece after the bytes already used.
    if (buffer_.size() < used + kPiece) buffer_.resize(used + kPiece);
    long got = input_.readLine(buffer_.data() + used, kPiece);
    if (got < 0) break;
    any = true;
    used += static_cast<std::size_t>(got);
    // A piece that does not end in '\n' means the line goes on into the next piece.
    if (got > 0 && buffer_[used - 1] == '\n') {
      --used;
      break;
    }
    // The line number is advanced and line_ is cut to the quoted length first, so the message
    // names this line and quotes its start.
    if (used > kMaxLineBytes) {
      line_ = std::string_view(buffer_.data(), kQuotedLineChars);
      ++lineNumber_;
      held_ = false;
      fail(formatMessage("the line is longer than %zu bytes", kMaxLineBytes));
    }
    if (input_.atEnd()) break;
  }
  if (!any) return false;
  line_ = std::string_view(buffer_.data(), used);
  ++lineNumber_;
  position_ = 0;
  return true;
}

// Leaves position_ just after the tag so the values follow; the tag is never empty, since the line
// has a non-blank that is not a comment.
bool TriggerTextLines::readTaggedLine() {
  while (readLine()) {
    skipBlanks();
    if (isCommentOrBlank(line_, position_)) continue;
    std::size_t start = position_;
    while (position_ < line_.size() && !isBlank(line_[position_])) ++position_;
    tag_ = line_.substr(start, position_ - start);
    return true;
  }
  return false;
}

void TriggerTextLines::skipBlanks() {
  while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
}

// Reads only when no line is held, so repeated peeks give the same tag; atEnd_ stops any reading
// after the end, and an empty tag means the text has ended.
std::string_view TriggerTextLines::peekTag() {
  if (!held_ && !atEnd_) {
    if (readTaggedLine()) {
      held_ = true;
    } else {
      atEnd_ = true;
    }
  }
  return held_ ? tag_ : std::string_view();
}

// Only releases the hold; line_ and position_ stay, so the taken line's values can still be read.
void TriggerTextLines::take() { held_ = false; }

void TriggerTextLines::expectLine(std::string_view tag) {
  std::string_view found = peekTag();
  if (found.empty()) {
    fail(formatMessage("the text ends where %.*s was expected", static_cast<int>(tag.size()),
                       tag.data()));
  }
  take();
  if (found != tag) {
    fail(formatMessage("expected %.*s here, found %.*s", static_cast<int>(tag.size()), tag.data(),
                       static_cast<int>(found.size()), found.data()));
  }
}

// A trailing "//" comment also counts as the line's end.
bool TriggerTextLines::atLineEnd() const { return isCommentOrBlank(line_, position_); }

void TriggerTextLines::finishLine() {
  if (atLineEnd()) return;
  skipBlanks();
  std::size_t end = position_;
  while (end < line_.size() && !isBlank(line_[end])) ++end;
  std::string_view left = line_.substr(position_, end - position_);
  fail(formatMessage("unexpected %.*s after the last value of the line",
                     static_cast<int>(left.size()), left.data()));
}

// Fails when only blanks or a comment remain; what names the expected thing in the message.
std::string_view TriggerTextLines::word(const char* what) {
  skipBlanks();
  if (atLineEnd()) fail(formatMessage("the line ends where %s was expected", what));
  std::size_t start = position_;
  while (position_ < line_.size() && !isBlank(line_[position_])) ++position_;
  return line_.substr(start, position_ - start);
}

// The label is copied so that it is zero-terminated for %s.
void TriggerTextLines::expectWord(std::string_view label) {
  std::string expected(label);
  std::string_view found = word(expected.c_str());
  if (found != label) {
    fail(formatMessage("expected %s, found %.*s", expected.c_str(), static_cast<int>(found.size()),
                       found.data()));
  }
}

// Matches only a whole word: with label "end", "end x" matches but "ending" does not, and on no
// match position_ has moved only past blanks.
bool TriggerTextLines::takeWord(std::string_view label) {
  skipBlanks();
  std::string_view rest = line_.substr(position_);
  if (!rest.starts_with(label) || (rest.size() > label.size() && !isBlank(rest[label.size()]))) {
    return false;
  }
  position_ += label.size();
  return true;
}

int64_t TriggerTextLines::integer(int64_t low, int64_t high) {
  std::string_view found = word("a number");
  int64_t value = 0;
  bool parsed = false;
  // "0x" with 1 to 8 lowercase hex digits; the bits are read as signed 32, so "0xffffffff" gives
  // -1 and "0x80000000" gives -2147483648, then the range is checked.
  if (found.size() > 2 && found.size() <= 10 && found.starts_with("0x")) {
    parsed = true;
    for (char c : found.substr(2)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) parsed = false;
      value = value * 16 + digit;
    }
    // Hexadecimal words are the 32 bits of a signed field, as the
    // versions of the 1.31 files are written.
    value = static_cast<int32_t>(static_cast<uint32_t>(value));
    parsed = parsed && value >= low && value <= high;
  } else {
    // Every other word goes to parseWholeInteger with the same bounds.
    parsed = parseWholeInteger(found, low, high, &value);
  }
  if (!parsed) {
    fail(formatMessage("%.*s is not a whole number from %lld to %lld",
                       static_cast<int>(found.size()), found.data(),
                       static_cast<long long>(low), static_cast<long long>(high)));
  }
  return value;
}

// parseQuoted moves position_ past the closing quote; a blank or the line's end must follow it.
void TriggerTextLines::quoted(std::string* value) {
  skipBlanks();
  if (position_ == line_.size()) fail("the line ends before this string");
  std::string problem;
  if (!parseQuoted(line_, &position_, value, &problem)) fail(problem);
  if (position_ < line_.size() && !isBlank(line_[position_])) {
    fail("a blank must follow the closing double quote");
  }
}

// A quoted form is chosen by its opening '"' or 'e"'; anything else is taken as one bare word.
void TriggerTextLines::name(std::string* value) {
  skipBlanks();
  std::string_view rest = line_.substr(position_);
  if (rest.starts_with('"') || rest.starts_with("e\"")) {
    quoted(value);
    return;
  }
  value->assign(word("a name"));
}

void TriggerTextLines::longValue(std::string* value) {
  skipBlanks();
  std::string_view rest = line_.substr(position_);
  // An 'e"' value goes through parseQuoted on one line; the plain form below may span lines.
  if (rest.starts_with("e\"")) {
    quoted(value);
    return;
  }
  const char* lineBreak = "\r\n";
  if (takeWord(kLineFeedWord)) {
    lineBreak = "\n";
    skipBlanks();
    rest = line_.substr(position_);
  }
  if (!rest.starts_with('"')) {
    if (atLineEnd()) fail("the line ends where a value in double quotes was expected");
    std::string_view found = word("a value");
    fail(formatMessage("%.*s is not a value in double quotes", static_cast<int>(found.size()),
                       found.data()));
  }
  ++position_;
  // Kept because lineNumber_ advances as continuation lines are read.
  int64_t firstLine = lineNumber_;
  value->clear();
  for (;;) {
    // The value ends at a double quote followed by " .end" and a blank or
    // the line's end.
    std::size_t from = position_;
    for (;;) {
      std::size_t quote = line_.find('"', from);
      if (quote == std::string_view::npos) break;
      std::string_view after = line_.substr(quote + 1);
      // A quote not followed by " .end" belongs to the value: `"a" b" .end` gives `a" b`.
      if (after.starts_with(" .end") && (after.size() == 5 || isBlank(after[5]))) {
        value->append(line_.substr(position_, quote - position_));
        // Skips the quote and the five characters of " .end".
        position_ = quote + 6;
        return;
      }
      from = quote + 1;
    }
    // The rest is appended before readLine overwrites line_; the joining break goes between the
    // lines, and readLine resets position_ to 0.
    value->append(line_.substr(position_));
    if (!readLine()) {
      fail(formatMessage("the text ends inside the value that starts on line %lld",
                         static_cast<long long>(firstLine)));
    }
    value->append(lineBreak);
  }
}

// An empty result for the no-text word, raw bytes for hex, and otherwise a long value plus a zero
// byte unless the no-zero word follows: `"ab" .end` gives 'a', 'b', '\0'.
void TriggerTextLines::storedText(std::string* bytes) {
  bytes->clear();
  if (takeWord(kNoTextWord)) return;
  if (takeWord(kHexWord)) {
    hex(bytes);
    return;
  }
  longValue(bytes);
  if (!takeWord(kNoZeroWord)) bytes->push_back('\0');
}

void TriggerTextLines::hex(std::string* bytes) {
  std::string_view found = word("hexadecimal bytes");
  if (!parseHex(found, bytes)) {
    fail(formatMessage("%.*s is not a run of hexadecimal byte pairs",
                       static_cast<int>(found.size()), found.data()));
  }
}

void TriggerTextLines::fail(const std::string& problem) {
  std::string message = formatMessage("line %lld: ", static_cast<long long>(lineNumber_));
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
