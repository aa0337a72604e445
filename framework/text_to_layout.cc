/*
 * Rebuilds a binary section from its text by walking a Layout's records entry by entry and reading
 * each value through a TextLines reader. Fields are encoded into bytes as they are read; a field
 * that follows the record's first list or group is kept in a buffer for its depth and written
 * after those children, so the binary keeps file order while the text puts all of a record's
 * fields on its lines first. Lists write a zero count and patch it once their records are read.
 * Parsed numbers go into slots_, which entry conditions, validity checks and repeat counts consult
 * later, and context() turns the record path and current field into the prefix of every failure
 * message.
 */
#include "framework/text_to_layout.h"

#include <cstring>

#include "framework/message.h"

namespace layout {

namespace {

// Index of the first name equal to word, or -1.
int lookupName(const char* const* names, std::string_view word) {
  for (int i = 0; names[i]; ++i) {
    if (word == names[i]) return i;
  }
  return -1;
}

// Joins the names for messages, e.g. {"a", "b"} gives "a, b".
std::string knownNames(const char* const* names) {
  std::string known;
  for (int k = 0; names[k]; ++k) known += std::string(k ? ", " : "") + names[k];
  return known;
}

void appendInt32(std::string& bytes, int32_t value) {
  unsigned char encoded[4];
  encodeInt32(value, encoded);
  bytes.append(reinterpret_cast<const char*>(encoded), 4);
}

}  // namespace

// Reads only the first tagged line, with a reader of its own, so the section and binary name can
// be known before a full conversion.
SectionLine readSectionLine(FILE* input) {
  TextLines lines(input);
  SectionLine result;
  std::string_view tag = lines.peekTag();
  if (tag.empty()) throw Failure("the text holds no .section line");
  // Numbered before take(), so the line of the .section tag itself is recorded.
  result.lineNumber = lines.lineNumber();
  lines.take();
  // Taken first so that the failure quotes the offending line.
  if (tag != ".section") {
    lines.fail(formatMessage("the text must start with a .section line, not %.*s",
                             static_cast<int>(tag.size()), tag.data()));
  }
  result.section = lines.word("the section name");
  if (!lines.atLineEnd()) {
    std::string_view name = lines.word("the file name");
    // Only a bracketed name with at least one character inside counts: "(a.bin)" gives "a.bin",
    // while "()" is ignored. Words after it are not checked.
    if (name.size() > 2 && name.front() == '(' && name.back() == ')') {
      result.binaryName = name.substr(1, name.size() - 2);
    }
  }
  return result;
}

TextToLayout::TextToLayout(const Layout& layout, FILE* input, FILE* output)
    : layout_(layout), lines_(input), output_(output) {
  // Failures from the reader get this converter's record path and field as their context.
  lines_.context = [this] { return context(); };
}

void TextToLayout::convert() {
  slots_.fill(0);
  // Slots are reset and optionally preset before any entry's condition reads them.
  if (layout_.preset) layout_.preset(slots_);
  takeLine(".section");
  std::string_view section = lines_.word("the section name");
  if (section != layout_.section) {
    lines_.fail(formatMessage("the section is %.*s, not %s", static_cast<int>(section.size()),
                              section.data(), layout_.section));
  }
  lineOpen_ = false;  // the file name in brackets is not read
  // The root record starts at depth 0 and reads its first line itself.
  parseRecord(*layout_.root, 0, false);
  // Any .tail lines come after the root record and before .endSection.
  parseTail();
  takeLine(".endSection");
  std::string_view end = lines_.word("the section name");
  if (end != layout_.section) {
    lines_.fail(formatMessage("expected .endSection %s", layout_.section));
  }
}

void TextToLayout::parseRecord(const Record& record, int depth, bool firstLineRead) {
  // Per-depth buffers are grown on demand and reused by every record at that depth, so they are
  // cleared before use.
  if (present_.size() <= static_cast<std::size_t>(depth)) {
    present_.resize(depth + 1);
    deferred_.resize(depth + 1);
    deferredEnds_.resize(depth + 1);
  }
  std::vector<uint8_t>& present = present_[depth];
  present.assign(static_cast<std::size_t>(record.count), 0);
  deferred_[depth].clear();
  deferredEnds_[depth].clear();

  // Stays record.count when the record has no child entry, so nothing is deferred.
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
    // A skipped entry stays marked absent, so the second pass skips it too.
    if (entry.condition && !entry.condition(slots_)) continue;
    present[i] = 1;
    bool deferred = i > firstChild;
    switch (entry.kind) {
      case EntryKind::kLine:
        // In a list record, writeList has already taken the tag line; the first line entry just
        // reopens it.
        if (firstLine && firstLineRead) {
          lineOpen_ = true;
        } else {
          // Closing the previous line first makes leftover words on it fail.
          if (lineOpen_) finishLine();
          takeLine(std::string_view(entry.name, entry.labelSize));
        }
        firstLine = false;
        lastLabel_ = entry.name;
        valuesAfterLabel_ = 0;
        break;
      case EntryKind::kMagic:
        // Four bytes of the entry's name are output without reading any text.
        scratch_.assign(entry.name, 4);
        emit(scratch_, deferred, depth);
        break;
      case EntryKind::kChoice: {
        field_ = &entry;
        lines_.expectWord(std::string_view(entry.label, entry.labelSize));
        std::string_view word = lines_.word(entry.label);
        int index = lookupName(entry.names, word);
        if (index < 0) {
          lines_.fail(formatMessage("%.*s is not one of %s", static_cast<int>(word.size()),
                                    word.data(), knownNames(entry.names).c_str()));
        }
        // A choice writes no bytes; it only sets the slot that later conditions test.
        slots_[entry.slot] = index;
        break;
      }
      case EntryKind::kList:
      case EntryKind::kGroup:
        break;
      default: {
        field_ = &entry;
        if (entry.label) {
          lines_.expectWord(std::string_view(entry.label, entry.labelSize));
          lastLabel_ = entry.label;
          valuesAfterLabel_ = 0;
        }
        scratch_.clear();
        parseValue(entry, entry.kind, scratch_);
        // Checked after parseValue has stored the value in its slot, which the message then
        // quotes.
        if (entry.valid && !entry.valid(slots_)) {
          lines_.fail(formatMessage("%d is not one the editors wrote (%s)", slots_[entry.slot],
                                    entry.validValues));
        }
        emit(scratch_, deferred, depth);
        break;
      }
    }
  }
  // Closes the record's last line, so words left on it fail.
  if (lineOpen_) finishLine();

  // Then, in file order, the lists and groups from the text's next lines and
  // the fields kept for after them.
  std::size_t segment = 0;
  for (int i = firstChild; i < record.count && !stopped_; ++i) {
    // Indexes present_ afresh because nested parseRecord calls may resize present_ and invalidate
    // the earlier reference.
    if (!present_[depth][i]) continue;
    const Entry& entry = record.entries[i];
    if (entry.kind == EntryKind::kList) {
      writeList(entry, depth);
    } else if (entry.kind == EntryKind::kGroup) {
      path_.enter(entry.record->name, 0);
      parseRecord(*entry.record, depth + 1, false);
      path_.leave();
    } else if (entry.kind != EntryKind::kLine && entry.kind != EntryKind::kChoice) {
      // deferredEnds_ holds the running end of each kept field: with ends {4, 8}, the first kept
      // field is bytes 0 to 4 and the second 4 to 8.
      std::size_t begin = segment ? deferredEnds_[depth][segment - 1] : 0;
      std::size_t end = deferredEnds_[depth][segment++];
      output_.write(deferred_[depth].data() + begin, end - begin);
    }
  }
}

void TextToLayout::writeList(const Entry& entry, int depth) {
  // A .truncated line ends the whole conversion: no count is written and stopped_ halts every
  // enclosing record.
  if (entry.mayEnd && lines_.peekTag() == ".truncated") {
    takeLine(".truncated");
    finishLine();
    stopped_ = true;
    return;
  }
  if (entry.open) {
    takeLine(entry.open);
    finishLine();
  }
  int64_t countPosition = output_.position();
  // A placeholder for the record count, patched once the list ends.
  output_.writeInt32(0);
  const std::string_view tag = entry.record->tag();
  const std::string_view close = entry.close ? entry.close : "";
  int32_t count = 0;
  for (;;) {
    std::string_view next = lines_.peekTag();
    if (entry.close && next == close) {
      takeLine(close);
      finishLine();
      break;
    }
    if (next == tag) {
      if (count == INT32_MAX) lines_.fail("the list has more records than a file can count");
      // The record's tag line is taken here, which is why parseRecord is told its first line is
      // already read.
      lines_.take();
      lineOpen_ = true;
      field_ = nullptr;
      path_.enter(entry.record->name, ++count);
      parseRecord(*entry.record, depth + 1, true);
      path_.leave();
      continue;
    }
    if (entry.close) {
      field_ = nullptr;
      if (next.empty()) lines_.fail(formatMessage("the text ends before %s", entry.close));
      // Taking the line first makes the failure quote the unexpected line.
      lines_.take();
      lines_.fail(formatMessage("expected %s or %s here", entry.record->tag(), entry.close));
    }
    // A list without a closing tag ends at the first line that does not carry its record's tag.
    break;
  }
  output_.patchInt32(countPosition, count);
}

void TextToLayout::parseValue(const Entry& entry, EntryKind kind, std::string& bytes) {
  // Counts the values after the last label, for "label, value n" in messages.
  ++valuesAfterLabel_;
  int64_t value = 0;
  switch (kind) {
    case EntryKind::kInt32:
    case EntryKind::kUInt32:
      // Either spelling of the 32 bits: signed or unsigned.
      value = lines_.integer(INT32_MIN, UINT32_MAX);
      // Either spelling gives the same bytes: 4294967295 and -1 both encode as 0xFFFFFFFF.
      appendInt32(bytes, static_cast<int32_t>(static_cast<uint32_t>(value)));
      break;
    // Either one of the entry's names, taken as its index, or a decimal number; hexadecimal is not
    // accepted here.
    case EntryKind::kEnum: {
      std::string_view word = lines_.word("a value");
      int index = lookupName(entry.names, word);
      if (index >= 0) {
        value = index;
      } else if (!parseWholeInteger(word, INT32_MIN, INT32_MAX, &value)) {
        lines_.fail(formatMessage("%.*s is not one of %s or another number",
                                  static_cast<int>(word.size()), word.data(),
                                  knownNames(entry.names).c_str()));
      }
      appendInt32(bytes, static_cast<int32_t>(value));
      break;
    }
    case EntryKind::kInt24: {
      value = lines_.integer(-(1 << 23), (1 << 24) - 1);
      unsigned char encoded[4];
      encodeInt32(static_cast<int32_t>(value), encoded);
      // Only the first three of the four encoded bytes are kept.
      bytes.append(reinterpret_cast<const char*>(encoded), 3);
      break;
    }
    case EntryKind::kByte:
      value = lines_.integer(0, 255);
      bytes += static_cast<char>(value);
      break;
    case EntryKind::kReal: {
      float real = lines_.real();
      int32_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      appendInt32(bytes, bits);
      break;
    }
    case EntryKind::kId: {
      unsigned char id[4];
      lines_.id(id);
      bytes.append(reinterpret_cast<const char*>(id), 4);
      break;
    }
    case EntryKind::kString:
      // A string is written with its zero byte.
      lines_.quoted(&value_);
      bytes += value_;
      bytes += '\0';
      break;
    case EntryKind::kArray: {
      // Undoes this call's own count so each element counts from 1 after the label.
      --valuesAfterLabel_;
      std::size_t countAt = bytes.size();
      appendInt32(bytes, 0);
      int32_t count = 0;
      while (!lines_.atLineEnd()) {
        parseValue(entry, entry.element, bytes);
        ++count;
      }
      // The count's offset, not a pointer, is kept because appending elements may reallocate
      // bytes.
      encodeInt32(count, reinterpret_cast<unsigned char*>(bytes.data() + countAt));
      // The count can serve a later repeat entry through the slot.
      if (entry.slot >= 0) slots_[entry.slot] = count;
      return;
    }
    case EntryKind::kRepeat: {
      --valuesAfterLabel_;
      // The number of elements comes from a slot filled earlier, for instance by an array's count.
      int32_t count = slots_[entry.slot];
      for (int32_t k = 0; k < count; ++k) parseValue(entry, entry.element, bytes);
      return;
    }
    default:
      return;
  }
  // Set only when kind is the entry's own kind, so array and repeat elements do not overwrite the
  // slot.
  if (entry.slot >= 0 && kind == entry.kind) slots_[entry.slot] = static_cast<int32_t>(value);
}

void TextToLayout::parseTail() {
  field_ = nullptr;
  // Any number of .tail lines, each holding hexadecimal byte pairs written straight to the output.
  while (lines_.peekTag() == ".tail") {
    takeLine(".tail");
    while (!lines_.atLineEnd()) {
      scratch_.clear();
      lines_.hex(&scratch_);
      output_.write(scratch_.data(), scratch_.size());
    }
    // The loop has read to the end of the line, so there is nothing left to check.
    lineOpen_ = false;
  }
}

void TextToLayout::takeLine(std::string_view tag) {
  field_ = nullptr;
  lines_.expectLine(tag);
  // lineOpen_ marks a taken line that still has to be finished.
  lineOpen_ = true;
}

void TextToLayout::finishLine() {
  lineOpen_ = false;
  field_ = nullptr;
  lines_.finishLine();
}

void TextToLayout::keep(const std::string& bytes, int depth) {
  deferred_[depth] += bytes;
  // Records the running end of the kept bytes, so each kept field can be written as its own
  // segment.
  deferredEnds_[depth].push_back(deferred_[depth].size());
}

std::string TextToLayout::context() const {
  std::string text = path_.text();
  if (!text.empty()) text += ": ";
  if (field_) {
    // The field's name is used unless it is its own label with more than one value read; then
    // "label, value n" names the value. The header's "tree 17: angle: " is a path followed by a
    // field name.
    if (field_->name && (valuesAfterLabel_ <= 1 || field_->name != lastLabel_)) {
      text += std::string(field_->name) + ": ";
    } else {
      text += formatMessage("%s, value %d: ", lastLabel_, valuesAfterLabel_);
    }
  }
  return text;
}

}  // namespace layout
