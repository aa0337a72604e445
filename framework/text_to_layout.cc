#include "framework/text_to_layout.h"

#include <charconv>
#include <cstring>

#include "framework/lossless_text.h"
#include "framework/message.h"

namespace layout {

namespace {

// How much of a line a message quotes.
constexpr std::size_t kQuotedLineChars = 200;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int lookupName(const char* const* names, std::string_view word) {
  for (int i = 0; names[i]; ++i) {
    if (word == names[i]) return i;
  }
  return -1;
}

// A whole word as a decimal integer in [low, high]; false when it is not one.
bool parseWholeInteger(std::string_view word, int64_t low, int64_t high, int64_t* value) {
  std::size_t i = 0;
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    i = 1;
  }
  // Eleven digits hold every value in range; more are refused.
  if (i == word.size() || word.size() - i > 11) return false;
  int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    unsigned digit = static_cast<unsigned char>(word[i]) - '0';
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  int64_t parsed = negative ? -magnitude : magnitude;
  if (parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

void appendInt32(std::string& bytes, int32_t value) {
  unsigned char encoded[4];
  encodeInt32(value, encoded);
  bytes.append(reinterpret_cast<const char*>(encoded), 4);
}

bool isCommentOrBlank(std::string_view line, std::size_t from) {
  while (from < line.size() && isBlank(line[from])) ++from;
  return from == line.size() || (from + 1 < line.size() && line[from] == '/' && line[from + 1] == '/');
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
    if (buffer.size() < used + kPiece) buffer.resize(used + kPiece);
    long got = input.readLine(buffer.data() + used, kPiece);
    if (got < 0) break;
    any = true;
    used += static_cast<std::size_t>(got);
    if (got > 0 && buffer[used - 1] == '\n') {
      --used;
      break;
    }
    if (used > maxBytes) {
      *tooLong = true;
      break;
    }
    if (input.atEnd()) break;
  }
  if (any) *line = std::string_view(buffer.data(), used);
  return any;
}

bool isWord(std::string_view word, const char* text, std::size_t size) {
  if (word.size() != size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (word[i] != text[i]) return false;
  }
  return true;
}

bool startsComment(std::string_view line, std::size_t at) {
  return at + 1 < line.size() && line[at] == '/' && line[at + 1] == '/';
}

}  // namespace

SectionLine readSectionLine(FILE* input) {
  TextReader reader(input);
  std::string buffer;
  std::string_view line;
  SectionLine result;
  for (;;) {
    bool tooLong = false;
    if (!readWholeLine(reader, buffer, &line, 1 << 20, &tooLong)) {
      throw Failure("the text holds no .section line");
    }
    ++result.lineNumber;
    if (tooLong) throw Failure(formatMessage("line %lld is too long", static_cast<long long>(result.lineNumber)));
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (isCommentOrBlank(line, i)) continue;
    auto word = [&]() {
      while (i < line.size() && isBlank(line[i])) ++i;
      std::size_t start = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      return std::string(line.substr(start, i - start));
    };
    std::string tag = word();
    if (tag != ".section") {
      throw Failure(formatMessage("line %lld: the text must start with a .section line, not %s",
                                  static_cast<long long>(result.lineNumber), tag.c_str()));
    }
    result.section = word();
    std::string name = word();
    if (name.size() > 2 && name.front() == '(' && name.back() == ')') {
      result.binaryName = name.substr(1, name.size() - 2);
    }
    return result;
  }
}

TextToLayout::TextToLayout(const Layout& layout, FILE* input, FILE* output)
    : layout_(layout), input_(input), output_(output) {}

int TextToLayout::choice() const {
  return layout_.choiceSlot >= 0 ? slots_[layout_.choiceSlot] : 0;
}

void TextToLayout::convert() {
  slots_.fill(0);
  if (layout_.preset) layout_.preset(slots_);
  expectLine(".section", ".section");
  std::string_view section = nextWord("the section name");
  if (section != layout_.section) {
    fail(formatMessage("the section is %.*s, not %s", static_cast<int>(section.size()),
                       section.data(), layout_.section));
  }
  lineOpen_ = false;  // the file name in brackets is not read
  parseRecord(*layout_.root, 0, false);
  parseTail();
  expectLine(".endSection", ".endSection");
  std::string_view end = nextWord("the section name");
  if (end != layout_.section) {
    fail(formatMessage("expected .endSection %s", layout_.section));
  }
}

void TextToLayout::parseRecord(const Record& record, int depth, bool firstLineRead) {
  if (present_.size() <= static_cast<std::size_t>(depth)) {
    present_.resize(depth + 1);
    deferred_.resize(depth + 1);
    deferredEnds_.resize(depth + 1);
  }
  std::vector<uint8_t>& present = present_[depth];
  present.assign(static_cast<std::size_t>(record.count), 0);
  deferred_[depth].clear();
  deferredEnds_[depth].clear();

  int firstChild = record.count;
  for (int i = 0; i < record.count; ++i) {
    if (record.entries[i].isChild()) {
      firstChild = i;
      break;
    }
  }

  // The record's lines: every field, written at once when no list or group
  // comes before it in the file, else kept for its turn.
  bool firstLine = true;
  for (int i = 0; i < record.count; ++i) {
    const Entry& entry = record.entries[i];
    if (entry.condition && !entry.condition(slots_)) continue;
    present[i] = 1;
    bool deferred = i > firstChild;
    switch (entry.kind) {
      case EntryKind::kLine:
        if (firstLine && firstLineRead) {
          lineOpen_ = true;
        } else {
          if (lineOpen_) finishLine();
          std::string_view found = peekTag();
          if (held_ && isWord(found, entry.name, entry.labelSize)) {
            takeLine(entry.name);
          } else {
            expectLine(entry.name, entry.name);
          }
        }
        firstLine = false;
        lastLabel_ = entry.name;
        valuesAfterLabel_ = 0;
        break;
      case EntryKind::kMagic:
        scratch_.assign(entry.name, 4);
        emit(scratch_, deferred, depth);
        break;
      case EntryKind::kChoice: {
        field_ = &entry;
        if (entry.label) {
          std::string_view word = nextWord(entry.label);
          if (word != entry.label) {
            fail(formatMessage("expected %s, found %.*s", entry.label,
                               static_cast<int>(word.size()), word.data()));
          }
        }
        std::string_view word = nextWord(entry.label);
        int index = lookupName(entry.names, word);
        if (index < 0) {
          std::string known;
          for (int k = 0; entry.names[k]; ++k) known += std::string(k ? ", " : "") + entry.names[k];
          fail(formatMessage("%.*s is not one of %s", static_cast<int>(word.size()), word.data(),
                             known.c_str()));
        }
        slots_[entry.slot] = index;
        break;
      }
      case EntryKind::kList:
      case EntryKind::kGroup:
        break;
      default: {
        field_ = &entry;
        if (entry.label) {
          expectLabel(entry);
          lastLabel_ = entry.label;
          valuesAfterLabel_ = 0;
        }
        scratch_.clear();
        parseValue(entry, entry.kind, scratch_);
        if (entry.valid && !entry.valid(slots_)) {
          fail(formatMessage("%d is not one the editors wrote (%s)", slots_[entry.slot],
                             entry.validValues));
        }
        emit(scratch_, deferred, depth);
        break;
      }
    }
  }
  if (lineOpen_) finishLine();

  // Then, in file order, the lists and groups from the text's next lines and
  // the fields kept for after them.
  std::size_t segment = 0;
  for (int i = firstChild; i < record.count && !stopped_; ++i) {
    if (!present_[depth][i]) continue;
    const Entry& entry = record.entries[i];
    if (entry.kind == EntryKind::kList) {
      writeList(entry, depth);
    } else if (entry.kind == EntryKind::kGroup) {
      path_.push_back({entry.record->name, 0});
      parseRecord(*entry.record, depth + 1, false);
      path_.pop_back();
    } else if (entry.kind != EntryKind::kLine && entry.kind != EntryKind::kChoice) {
      std::size_t begin = segment ? deferredEnds_[depth][segment - 1] : 0;
      std::size_t end = deferredEnds_[depth][segment++];
      output_.write(deferred_[depth].data() + begin, end - begin);
    }
  }
}

void TextToLayout::writeList(const Entry& entry, int depth) {
  if (entry.mayEnd && peekTag() == ".truncated") {
    takeLine(".truncated");
    finishLine();
    stopped_ = true;
    return;
  }
  if (entry.open) {
    expectLine(entry.open, entry.open);
    finishLine();
  }
  int64_t countPosition = output_.position();
  output_.writeInt32(0);
  const std::string_view tag = entry.record->tag();
  const std::string_view close = entry.close ? entry.close : "";
  int32_t count = 0;
  for (;;) {
    std::string_view next = peekTag();
    if (entry.close && next == close) {
      takeLine(entry.close);
      finishLine();
      break;
    }
    if (next == tag) {
      if (count == INT32_MAX) fail("the list has more records than a file can count");
      takeLine(nullptr);
      path_.push_back({entry.record->name, ++count});
      parseRecord(*entry.record, depth + 1, true);
      path_.pop_back();
      continue;
    }
    if (entry.close) {
      if (next.empty()) {
        field_ = nullptr;
        fail(formatMessage("the text ends before %s", entry.close));
      }
      takeLine(nullptr);
      fail(formatMessage("expected %s or %s here", entry.record->tag(), entry.close));
    }
    break;
  }
  output_.patchInt32(countPosition, count);
}

void TextToLayout::parseValue(const Entry& entry, EntryKind kind, std::string& bytes) {
  ++valuesAfterLabel_;
  auto describe = [&](std::string_view word, const char* what) {
    return formatMessage("%.*s is not %s", static_cast<int>(word.size()), word.data(), what);
  };
  int64_t value = 0;
  switch (kind) {
    case EntryKind::kInt32:
    case EntryKind::kUInt32: {
      std::string_view word = nextWord("a number");
      if (!parseWholeInteger(word, INT32_MIN, UINT32_MAX, &value)) {
        fail(describe(word, "a whole number from -2147483648 to 4294967295"));
      }
      appendInt32(bytes, static_cast<int32_t>(static_cast<uint32_t>(value)));
      break;
    }
    case EntryKind::kEnum: {
      std::string_view word = nextWord("a value");
      int index = lookupName(entry.names, word);
      if (index >= 0) {
        value = index;
      } else if (!parseWholeInteger(word, INT32_MIN, INT32_MAX, &value)) {
        std::string known;
        for (int k = 0; entry.names[k]; ++k) known += std::string(k ? ", " : "") + entry.names[k];
        fail(describe(word, ("one of " + known + " or another number").c_str()));
      }
      appendInt32(bytes, static_cast<int32_t>(value));
      break;
    }
    case EntryKind::kInt24: {
      std::string_view word = nextWord("a number");
      if (!parseWholeInteger(word, -(1 << 23), (1 << 24) - 1, &value)) {
        fail(describe(word, "a whole number from -8388608 to 16777215"));
      }
      unsigned char encoded[4];
      encodeInt32(static_cast<int32_t>(value), encoded);
      bytes.append(reinterpret_cast<const char*>(encoded), 3);
      break;
    }
    case EntryKind::kByte: {
      std::string_view word = nextWord("a number");
      if (!parseWholeInteger(word, 0, 255, &value)) {
        fail(describe(word, "a whole number from 0 to 255"));
      }
      bytes += static_cast<char>(value);
      break;
    }
    case EntryKind::kReal: {
      std::string_view word = nextWord("a real number");
      float real;
      if (!parseLosslessReal(word, &real)) fail(describe(word, "a real number"));
      int32_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      appendInt32(bytes, bits);
      break;
    }
    case EntryKind::kId: {
      std::string_view word = nextWord("an identifier");
      unsigned char id[4];
      if (!parseId(word, id)) {
        fail(describe(word, "an identifier (one to four characters, <NONE> or \\xHH escapes)"));
      }
      bytes.append(reinterpret_cast<const char*>(id), 4);
      break;
    }
    case EntryKind::kString: {
      while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
      if (position_ == line_.size()) fail("the line ends before this string");
      std::string problem;
      if (!parseQuoted(line_, &position_, &value_, &problem)) fail(problem);
      if (position_ < line_.size() && !isBlank(line_[position_])) {
        fail("a blank must follow the closing double quote");
      }
      bytes += value_;
      bytes += '\0';
      break;
    }
    case EntryKind::kArray: {
      --valuesAfterLabel_;
      std::size_t countAt = bytes.size();
      appendInt32(bytes, 0);
      int32_t count = 0;
      for (;;) {
        while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
        if (position_ == line_.size() || startsComment(line_, position_)) break;
        parseValue(entry, entry.element, bytes);
        ++count;
      }
      encodeInt32(count, reinterpret_cast<unsigned char*>(bytes.data() + countAt));
      if (entry.slot >= 0) slots_[entry.slot] = count;
      return;
    }
    case EntryKind::kRepeat: {
      --valuesAfterLabel_;
      int32_t count = slots_[entry.slot];
      for (int32_t k = 0; k < count; ++k) parseValue(entry, entry.element, bytes);
      return;
    }
    default:
      return;
  }
  if (entry.slot >= 0 && kind == entry.kind) slots_[entry.slot] = static_cast<int32_t>(value);
}

void TextToLayout::parseTail() {
  field_ = nullptr;
  while (peekTag() == ".tail") {
    takeLine(".tail");
    for (;;) {
      while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
      if (position_ == line_.size() || startsComment(line_, position_)) break;
      std::string_view word = nextWord("hexadecimal bytes");
      scratch_.clear();
      if (!parseHex(word, &scratch_)) {
        fail(formatMessage("%.*s is not a run of hexadecimal byte pairs",
                           static_cast<int>(word.size()), word.data()));
      }
      output_.write(scratch_.data(), scratch_.size());
    }
    lineOpen_ = false;
  }
}

bool TextToLayout::readTaggedLine() {
  for (;;) {
    bool tooLong = false;
    if (!readWholeLine(input_, lineBuffer_, &line_, kMaxLineBytes, &tooLong)) return false;
    ++lineNumber_;
    if (tooLong) {
      line_ = line_.substr(0, kQuotedLineChars);
      fail(formatMessage("the line is longer than %zu bytes", kMaxLineBytes));
    }
    position_ = 0;
    while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
    if (isCommentOrBlank(line_, position_)) continue;
    std::size_t start = position_;
    while (position_ < line_.size() && !isBlank(line_[position_])) ++position_;
    tag_ = std::string_view(line_).substr(start, position_ - start);
    return true;
  }
}

std::string_view TextToLayout::peekTag() {
  if (!held_ && !atEnd_) {
    if (readTaggedLine()) {
      held_ = true;
    } else {
      atEnd_ = true;
    }
  }
  return held_ ? tag_ : std::string_view();
}

void TextToLayout::takeLine(const char* tag) {
  (void)tag;
  held_ = false;
  lineOpen_ = true;
  field_ = nullptr;
}

void TextToLayout::expectLine(const char* tag, const char* what) {
  std::string_view found = peekTag();
  if (found.empty()) {
    field_ = nullptr;
    fail(formatMessage("the text ends where %s was expected", what));
  }
  takeLine(tag);
  if (found != tag) {
    fail(formatMessage("expected %s here, found %.*s", tag, static_cast<int>(found.size()),
                       found.data()));
  }
}

void TextToLayout::finishLine() {
  lineOpen_ = false;
  if (!isCommentOrBlank(line_, position_)) {
    field_ = nullptr;
    while (position_ < line_.size() && isBlank(line_[position_])) ++position_;
    std::size_t end = position_;
    while (end < line_.size() && !isBlank(line_[end])) ++end;
    fail(formatMessage("unexpected %s after the last value of the line",
                       std::string(line_.substr(position_, end - position_)).c_str()));
  }
}

std::string_view TextToLayout::nextWord(const char* what) {
  const char* data = line_.data();
  const char* end = data + line_.size();
  const char* p = data + position_;
  while (p < end && isBlank(*p)) ++p;
  if (p == end || (p + 1 < end && p[0] == '/' && p[1] == '/')) [[unlikely]] {
    position_ = static_cast<std::size_t>(p - data);
    fail(formatMessage("the line ends where %s was expected", what));
  }
  const char* start = p;
  while (p < end && !isBlank(*p)) ++p;
  position_ = static_cast<std::size_t>(p - data);
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

void TextToLayout::expectLabel(const Entry& entry) {
  const char* data = line_.data();
  const char* end = data + line_.size();
  const char* p = data + position_;
  while (p < end && isBlank(*p)) ++p;
  std::size_t size = entry.labelSize;
  if (static_cast<std::size_t>(end - p) >= size && std::memcmp(p, entry.label, size) == 0 &&
      (p + size == end || isBlank(p[size]))) [[likely]] {
    position_ = static_cast<std::size_t>(p + size - data);
    return;
  }
  std::string_view word = nextWord(entry.label);
  fail(formatMessage("expected %s, found %.*s", entry.label, static_cast<int>(word.size()),
                     word.data()));
}

void TextToLayout::keep(const std::string& bytes, int depth) {
  deferred_[depth] += bytes;
  deferredEnds_[depth].push_back(deferred_[depth].size());
}

std::string TextToLayout::path() const {
  std::string text;
  for (const PathStep& step : path_) {
    if (!text.empty()) text += ", ";
    text += step.record;
    if (step.index > 0) text += " " + std::to_string(step.index);
  }
  return text;
}

void TextToLayout::fail(const std::string& problem) {
  std::string message = formatMessage("line %lld: ", static_cast<long long>(lineNumber_));
  std::string where = path();
  if (!where.empty()) message += where + ": ";
  if (field_) {
    if (field_->name && (valuesAfterLabel_ <= 1 || field_->name != lastLabel_)) {
      message += std::string(field_->name) + ": ";
    } else {
      message += formatMessage("%s, value %d: ", lastLabel_, valuesAfterLabel_);
    }
  }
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
  throw Failure(message);
}

}  // namespace layout
