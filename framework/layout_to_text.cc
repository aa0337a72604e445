/*
 * Reads a binary file by walking a Layout's records in file order and writes their text form. Each
 * entry is skipped unless its condition holds for the slots, which values read earlier (and the
 * preset and choice) fill. Root text accumulates in rootText_ and goes to the output in blocks.
 * When a record has a field after one of its lists, its list text is held in a per-depth buffer
 * and appended after the record's own lines. After the walk, leftover bytes become .tail lines.
 * Failures throw with the offset, the record path, the field name and the header read so far. A
 * watched offset is named by the field or tail byte that covers it.
 */
#include "framework/layout_to_text.h"

#include <charconv>
#include <cstring>

#include "framework/lossless_text.h"
#include "framework/message.h"
#include "framework/number_format.h"

namespace layout {

namespace {

// Room enough for any value readFixedValue writes with its blank.
constexpr std::size_t kMaxFixedValueChars = 2 + kMaxLosslessRealChars;
// The most text of a record's lists held back until the record's lines are
// complete (a tree's item sets wait for its creation number): far beyond
// any real record, and a bound on memory when a file is read with the
// wrong layout choice.
constexpr std::size_t kMaxHeldChildText = std::size_t{4} << 20;

// Root text is handed to the output in blocks of about this size.
constexpr std::size_t kRootFlushBytes = 1 << 16;
// Bytes per ".tail" line.
constexpr std::size_t kTailLineBytes = 32;

// Example: fe ff ff is 0x00fffffe. Bit 23 is set, so the top byte fills with ones, giving
// 0xfffffffe, which is -2 (the test's "level -2").
int32_t decodeInt24(const unsigned char* bytes) {
  uint32_t value = bytes[0] | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16;
  if (value & 0x800000u) value |= 0xff000000u;
  return static_cast<int32_t>(value);
}

// True when no field or line of record comes after entry index.
bool onlyChildrenFrom(const Record& record, int index) {
  // Conditions are not evaluated here, so a conditional field after a list makes the record hold
  // its children back even when that field is absent.
  for (int i = index; i < record.count; ++i) {
    if (!record.entries[i].isChild()) return false;
  }
  return true;
}

}  // namespace

LayoutToText::LayoutToText(const Layout& layout, FILE* input, FILE* output,
                           std::string binaryName)
    : layout_(layout), input_(input), output_(output), binaryName_(std::move(binaryName)) {}

// convertToText treats a false result as a failure to write the text.
bool LayoutToText::flush() { return output_.flush(); }

// Example: "Test version 2, wide no". Once any header field has been read, the choice is listed
// too, because the loop below tests slotsRead_ and not fieldsRead.
std::string LayoutToText::description() const {
  // The root's fields and choices that select the layout, as far as read.
  std::string text = layout_.title;
  // A choice alone is only what is being tried.
  uint32_t fieldsRead = slotsRead_;
  if (const Entry* choice = choiceOf(layout_)) fieldsRead &= ~(1u << choice->slot);
  if (fieldsRead == 0) return text;
  const Record& root = *layout_.root;
  bool first = true;
  for (int i = 0; i < root.count; ++i) {
    const Entry& entry = root.entries[i];
    // Only entries with a slot that a root-level read, the preset choice or the convert choice has
    // marked.
    if (entry.slot < 0 || !(slotsRead_ & (1u << entry.slot))) continue;
    if (entry.kind != EntryKind::kChoice && !entry.isScalar()) continue;
    text += first ? " " : ", ";
    first = false;
    text += entry.name;
    text += ' ';
    if (entry.kind == EntryKind::kChoice) {
      // The slot holds the choice passed to convert, which indexes the entry's names.
      text += entry.names[slots_[entry.slot]];
    } else {
      text += std::to_string(slots_[entry.slot]);
    }
  }
  return text;
}

// Order matters: the slots are cleared, then the preset fills its slots, then the choice
// overwrites its own slot. That way conditions such as wide see the chosen value from the first
// entry on.
void LayoutToText::convert(int choice) {
  slots_.fill(0);
  slotsRead_ = 0;
  if (layout_.preset) layout_.preset(slots_);
  if (const Entry* entry = choiceOf(layout_)) {
    slots_[entry->slot] = choice;
    // Marked read so that description names the choice along with the header fields.
    slotsRead_ |= 1u << entry->slot;
  }
  // The header lines go straight to the output. The rest of the text passes through rootText_.
  output_.print("//\n// Warcraft 3 %s File\n//\n\n", layout_.title);
  output_.print(".section %s (%s)\n", layout_.section, binaryName_.c_str());
  rootText_.clear();
  holder_ = nullptr;
  readRecord(*layout_.root, 0, 0, rootText_);
  readTail(rootText_);
  rootText_.append("\n.endSection ");
  rootText_.append(layout_.section);
  rootText_.append(" (");
  rootText_.append(binaryName_);
  rootText_.append(")\n\n");
  // Forced, so the final block goes out even when it is below the flush size.
  flushRootText(rootText_, true);
}

// Only rootText_ is ever written out here. Held child buffers are left alone, because their text
// must later be appended after their record's lines.
void LayoutToText::flushRootText(TextBuffer& sink, bool force) {
  if (&sink != &rootText_ || (!force && sink.size() < kRootFlushBytes)) return;
  output_.write(sink);
  sink.clear();
}

void LayoutToText::readRecord(const Record& record, int depth, int indent, TextBuffer& sink) {
  // One child buffer per depth, reused by each record at that depth. The vector only grows.
  if (children_.size() <= static_cast<std::size_t>(depth)) children_.resize(depth + 1);
  TextBuffer& children = children_[depth];
  // The buffer may still hold text from the previous record at this depth, which was already
  // appended to its sink.
  children.clear();
  // The record's lines go straight into the sink. Its children print after
  // them: straight into the sink too once no line or field is left, else
  // into a buffer until the lines are complete.
  TextBuffer* childSink = nullptr;
  // Only the outermost holding record becomes holder_, so the size limit in readList names that
  // record.
  bool holds = false;  // this record is holder_
  bool lineOpen = false;

  for (int i = 0; i < record.count && !stopped_; ++i) {
    const Entry& entry = record.entries[i];
    // A false condition means the entry is not in the file, so it reads no bytes and prints
    // nothing.
    if (entry.condition && !entry.condition(slots_)) continue;
    switch (entry.kind) {
      case EntryKind::kLine:
        // A new Line closes the previous one, so one record can print several lines.
        if (lineOpen) sink.put('\n');
        sink.blanks(static_cast<std::size_t>(indent));
        sink.appendWord(entry.name, entry.labelSize);
        lineOpen = true;
        // Values after the tag are counted from here, so that fieldName can number unnamed values.
        lastLabel_ = entry.name;
        valuesAfterLabel_ = 0;
        break;
      case EntryKind::kMagic: {
        unsigned char bytes[4];
        int64_t start = input_.offset();
        readField(entry, bytes, 4);
        // The four bytes are compared with the entry's name. A mismatch reports both, with offset
        // 0 for the root's magic.
        if (std::memcmp(bytes, entry.name, 4) != 0) {
          std::string found;
          appendId(found, bytes);
          fail(start, nullptr,
               formatMessage("the file does not start with %s but with %s", entry.name,
                             found.c_str()));
        }
        break;
      }
      case EntryKind::kChoice:
        // A choice reads no bytes. It prints " label value" from its slot, as in ".version 2 wide
        // no".
        sink.put(' ');
        sink.append(entry.label);
        sink.put(' ');
        sink.append(entry.names[slots_[entry.slot]]);
        break;
      case EntryKind::kList:
      case EntryKind::kGroup: {
        if (!childSink) {
          // kItem has tail and number after its parts list, so the parts go into children and
          // print after ".item ... number 11". kFile ends in lists and a group, so they go
          // straight into the sink.
          if (onlyChildrenFrom(record, i)) {
            // The record's line must end before the children's lines start.
            if (lineOpen) sink.put('\n');
            lineOpen = false;
            childSink = &sink;
          } else {
            childSink = &children;
            if (!holder_) {
              holder_ = &record;
              holds = true;
            }
          }
        }
        // Root children are separated by a blank line, as between ".version" and ".items" in the
        // text.
        if (depth == 0) childSink->put('\n');
        if (entry.kind == EntryKind::kList) {
          readList(entry, depth, indent, *childSink);
        } else {
          // Index 0 gives the group a path step without a number, so messages say "extra: value".
          path_.enter(entry.record->name, 0);
          // A group keeps its record's indent: its line sits at the same depth as the record's own
          // lines.
          readRecord(*entry.record, depth + 1, indent, *childSink);
          path_.leave();
        }
        break;
      }
      default: {
        int64_t start = input_.offset();
        if (entry.label) {
          lastLabel_ = entry.label;
          valuesAfterLabel_ = 0;
        }
        if (hasFixedSize(entry.kind)) {
          // The common case in one piece: " label value".
          char* out = sink.room(sizeof entry.blankAndLabel + entry.labelSize + kMaxFixedValueChars);
          if (entry.labelSize < sizeof entry.blankAndLabel) {
            // All 16 bytes are copied, but out advances only past the blank and the label. The
            // rest is overwritten by the value. With no label, out stays put, and readFixedValue
            // adds the one blank.
            std::memcpy(out, entry.blankAndLabel, sizeof entry.blankAndLabel);
            out += entry.label ? entry.labelSize + 1 : 0;
          } else {
            *out++ = ' ';
            // A label of 16 characters or more does not fit blankAndLabel, so the blank and the
            // label are written separately.
            std::memcpy(out, entry.label, entry.labelSize);
            out += entry.labelSize;
          }
          // readFixedValue returns the end of what it wrote, which commits exactly the text
          // produced.
          sink.commit(readFixedValue(entry, entry.kind, out));
        } else {
          if (entry.label) {
            sink.put(' ');
            sink.appendWord(entry.label, entry.labelSize);
          }
          readValue(entry, entry.kind, sink);
        }
        // Only root-level slots are marked, so description reports header fields and not values
        // from inside records.
        if (depth == 0 && entry.slot >= 0) slotsRead_ |= 1u << entry.slot;
        // Tested after the value is already in its slot. Example: version 3 gives "3 is not one
        // the editors wrote (1 or 2)".
        if (entry.valid && !entry.valid(slots_)) {
          fail(start, &entry,
               formatMessage("%d is not one the editors wrote (%s)", slots_[entry.slot],
                             entry.validValues));
        }
        break;
      }
    }
  }
  if (lineOpen) sink.put('\n');
  // Held children go out only now, after the record's last line.
  if (childSink == &children) {
    sink.append(children);
    // Released here so the next record, at this or any depth, can become the holder.
    if (holds) holder_ = nullptr;
  }
}

void LayoutToText::readList(const Entry& entry, int depth, int indent, TextBuffer& sink) {
  int64_t start = input_.offset();
  unsigned char bytes[4];
  std::size_t got = input_.read(bytes, 4);
  // Fewer than four bytes cannot hold a count. A list marked mayEnd turns this into a truncation;
  // any other list fails.
  if (got < 4) {
    if (entry.mayEnd) {
      // Protected maps cut the file here, sometimes leaving a byte 0xFF.
      stopped_ = true;
      truncated_ = true;
      truncatedBytes_.assign(reinterpret_cast<const char*>(bytes), got);
      sink.blanks(static_cast<std::size_t>(indent));
      sink.append(".truncated\n");
      return;
    }
    // Noted before failing, so a watched offset inside the partial count is still named.
    noteField(entry, start, start + 4);
    fail(start, &entry, "the file ends inside the count of this list");
  }
  noteField(entry, start, start + 4);
  int32_t count = decodeInt32(bytes);
  // Counts are signed int32. A negative count stops the walk instead of being read as a huge
  // count.
  if (count < 0) fail(start, &entry, formatMessage("the count %d is negative", count));
  if (entry.open) {
    sink.blanks(static_cast<std::size_t>(indent));
    sink.append(entry.open);
    sink.put('\n');
  }
  // A count larger than the file ends in a short-field failure once the bytes run out.
  for (int32_t k = 0; k < count; ++k) {
    path_.enter(entry.record->name, k + 1);
    if (entry.spaced) sink.put('\n');
    readRecord(*entry.record, depth + 1, indent + 2, sink);
    path_.leave();
    // While an enclosing record holds its children, this text stays in memory. The walk fails once
    // it passes 4 MiB (4 << 20 = 4194304 bytes).
    if (holder_ && sink.size() > kMaxHeldChildText) {
      fail(input_.offset(), nullptr,
           formatMessage("the %ss of one %s take more than %zu bytes of text", entry.name,
                         holder_->name, kMaxHeldChildText));
    }
    // This has an effect only when the sink is rootText_, that is, when this list is not held.
    flushRootText(sink, false);
  }
  if (entry.close) {
    // The blank line keeps the spacing that each spaced record had before it: "\n.endItems". An
    // empty list gets none.
    if (entry.spaced && count > 0) sink.put('\n');
    sink.blanks(static_cast<std::size_t>(indent));
    sink.append(entry.close);
    sink.put('\n');
  }
}

// Writes a blank and one value at out and returns the end. The caller must have reserved
// kMaxFixedValueChars bytes.
char* LayoutToText::readFixedValue(const Entry& entry, EntryKind kind, char* out) {
  unsigned char bytes[4];
  *out++ = ' ';
  ++valuesAfterLabel_;
  // An element of an array or a repeat sets no slot.
  bool setsSlot = entry.slot >= 0 && kind == entry.kind;
  switch (kind) {
    case EntryKind::kInt32:
    case EntryKind::kEnum: {
      readField(entry, bytes, 4);
      int32_t value = decodeInt32(bytes);
      if (setsSlot) slots_[entry.slot] = value;
      // An index into names prints the name. A negative or out-of-range value prints as a number,
      // so every value survives the round trip.
      if (kind == EntryKind::kEnum && value >= 0 && value < nameCount(entry.names)) {
        std::size_t size = std::strlen(entry.names[value]);
        std::memcpy(out, entry.names[value], size);
        return out + size;
      }
      return std::to_chars(out, out + kMaxIntChars, value).ptr;
    }
    case EntryKind::kUInt32: {
      readField(entry, bytes, 4);
      int32_t value = decodeInt32(bytes);
      if (setsSlot) slots_[entry.slot] = value;
      // The same bits print unsigned, so -1 prints as 4294967295. The slot keeps the signed value.
      return std::to_chars(out, out + kMaxIntChars, static_cast<uint32_t>(value)).ptr;
    }
    case EntryKind::kInt24: {
      readField(entry, bytes, 3);
      int32_t value = decodeInt24(bytes);
      if (setsSlot) slots_[entry.slot] = value;
      return std::to_chars(out, out + kMaxIntChars, value).ptr;
    }
    case EntryKind::kByte:
      readField(entry, bytes, 1);
      // A byte enters its slot as 0 to 255, never negative.
      if (setsSlot) slots_[entry.slot] = bytes[0];
      return std::to_chars(out, out + kMaxIntChars, bytes[0]).ptr;
    case EntryKind::kReal: {
      readField(entry, bytes, 4);
      int32_t bits = decodeInt32(bytes);
      float value;
      // The bits are reinterpreted as an IEEE single. formatLosslessReal prints them in a form
      // that reads back to the same bits, for example 1e-07.
      std::memcpy(&value, &bits, sizeof value);
      return formatLosslessReal(out, value);
    }
    case EntryKind::kId:
      readField(entry, bytes, 4);
      return formatId(out, bytes);
    default:
      // Other kinds reach here only when hasFixedSize says they are fixed. They print the blank
      // alone.
      return out;
  }
}

void LayoutToText::readValue(const Entry& entry, EntryKind kind, TextBuffer& text) {
  // Array and repeat elements of fixed size take this path, each adding its own blank.
  if (hasFixedSize(kind)) {
    text.commit(readFixedValue(entry, kind, text.room(kMaxFixedValueChars)));
    return;
  }
  switch (kind) {
    case EntryKind::kString: {
      text.put(' ');
      ++valuesAfterLabel_;
      int64_t start = input_.offset();
      std::string value;
      for (;;) {
        // A negative readByte means the input ended before a zero byte.
        int byte = input_.readByte();
        if (byte < 0) {
          // The end is one past the last byte, so a watch on the position of the missing zero byte
          // still names the string.
          noteField(entry, start, input_.offset() + 1);
          fail(start, &entry, "the file ends inside this string (no zero byte ends it)");
        }
        if (byte == 0) break;
        value += static_cast<char>(byte);
      }
      noteField(entry, start, input_.offset());
      std::string quoted;
      // Quoted in the lossless_text form, so embedded quotes and bytes such as backslashes come
      // back exactly.
      appendQuoted(quoted, value);
      text.appendWord(quoted.data(), quoted.size());
      break;
    }
    case EntryKind::kArray: {
      // The count, then the values, each bringing its own blank.
      int64_t start = input_.offset();
      unsigned char bytes[4];
      readField(entry, bytes, 4);
      int32_t count = decodeInt32(bytes);
      if (count < 0) fail(start, &entry, formatMessage("the count %d is negative", count));
      // Example: the table's columns count of 2 goes into kColumns, and each row's cells repeat
      // then reads two ids.
      if (entry.slot >= 0) slots_[entry.slot] = count;
      for (int32_t k = 0; k < count; ++k) readValue(entry, entry.element, text);
      break;
    }
    case EntryKind::kRepeat: {
      // The count comes from a slot that an earlier entry filled. No count bytes are read here.
      int32_t count = slots_[entry.slot];
      for (int32_t k = 0; k < count; ++k) readValue(entry, entry.element, text);
      break;
    }
    default:
      break;
  }
}

// Bytes held back by a truncation come first, on one .tail line. The rest of the input follows in
// lines of 32 bytes. tailBytes_ counts both.
void LayoutToText::readTail(TextBuffer& sink) {
  std::string hex;
  if (!truncatedBytes_.empty()) {
    appendHex(hex, reinterpret_cast<const unsigned char*>(truncatedBytes_.data()),
              truncatedBytes_.size());
    sink.append("\n.tail ");
    sink.append(hex);
    sink.put('\n');
    tailBytes_ = static_cast<int64_t>(truncatedBytes_.size());
  }
  // The blank line before the tail is printed once. A truncation line has already printed its own.
  bool first = tailBytes_ == 0;
  unsigned char bytes[kTailLineBytes];
  for (;;) {
    int64_t start = input_.offset();
    std::size_t got = input_.read(bytes, sizeof bytes);
    if (got == 0) break;
    if (watchOffset_ >= start && watchOffset_ < start + static_cast<int64_t>(got)) {
      // Byte numbers count from 1 across all tail lines, including the truncated bytes. The last
      // byte of kFileBytes is "byte 1 of them".
      watched_ = formatMessage("the bytes after the last field (byte %lld of them)",
                               static_cast<long long>(watchOffset_ - start + tailBytes_ + 1));
    }
    if (first) sink.put('\n');
    first = false;
    hex.clear();
    appendHex(hex, bytes, got);
    sink.append(".tail ");
    sink.append(hex);
    sink.put('\n');
    tailBytes_ += static_cast<int64_t>(got);
    flushRootText(sink, false);
  }
}

void LayoutToText::failShortField(const Entry& entry, std::size_t got) {
  // The read already consumed got bytes, so stepping back by got gives the offset where the short
  // field started.
  int64_t start = input_.offset() - static_cast<int64_t>(got);
  fail(start, &entry, "the file ends inside this field");
}

void LayoutToText::noteWatchedField(const Entry& entry, int64_t start, int64_t end) {
  if (watchOffset_ >= start && watchOffset_ < end) {
    std::string where = path_.text();
    // Example: "item 1, part 1: part id". At the root, the path is empty and the field name stands
    // alone.
    watched_ = where.empty() ? fieldName(entry) : where + ": " + fieldName(entry);
  }
}

std::string LayoutToText::fieldName(const Entry& entry) const {
  // A list is named by its count: "the count of parts".
  if (entry.kind == EntryKind::kList) return std::string("the count of ") + entry.name + "s";
  if (entry.kind == EntryKind::kMagic) return "the file ID";
  if (entry.name && (entry.kind == EntryKind::kArray || entry.kind == EntryKind::kRepeat ||
                     valuesAfterLabel_ <= 1 || entry.name != lastLabel_)) {
    return entry.name;
  }
  return formatMessage("%s, value %d", lastLabel_, valuesAfterLabel_);
}

void LayoutToText::fail(int64_t offset, const Entry* entry, const std::string& problem) {
  // Example: "offset 18 (0x12): table 1: columns: the count -2 is negative (Test version 2, wide
  // no)".
  std::string message = formatMessage("offset %lld (0x%llx): ", static_cast<long long>(offset),
                                      static_cast<unsigned long long>(offset));
  std::string where = path_.text();
  if (!where.empty()) message += where + ": ";
  if (entry) message += fieldName(*entry) + ": ";
  message += problem;
  std::string layoutText = description();
  if (!layoutText.empty()) message += " (" + layoutText + ")";
  throw Failure(message);
}

}  // namespace layout
