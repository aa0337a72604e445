// The reader of every described layout: a binary file to its editor text.
//
// Walks the layout's root record over the file in file order, printing each
// record as layout.h describes, and carries every byte after the last field
// in ".tail" lines. A file that does not fit ends the walk with a
// layout::Failure naming the offset, the record, the field and the layout:
//
//   offset 1234 (0x4d2): tree 17: life: the file ends inside this field
//   (Doodads version 8, subversion 11, skins yes)
//
// Memory stays bounded by the largest record, not the file: a list's
// records are printed as they are read. The text of a record's children is
// held back only while fields of the record follow them in the file, and
// then at most 4 MB of it.
#ifndef FRAMEWORK_LAYOUT_TO_TEXT_H_
#define FRAMEWORK_LAYOUT_TO_TEXT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <deque>
#include <vector>

#include "framework/binary_file.h"
#include "framework/conversion_failure.h"
#include "framework/layout.h"
#include "framework/text_file.h"

namespace layout {

// A file or a text that does not fit its layout.
using Failure = ConversionFailure;

class LayoutToText {
 public:
  // Reads input (opened "rb") and prints to output (opened "w"); neither
  // is owned. binaryName goes on the .section line, from which the text is
  // turned back into a file of that name.
  LayoutToText(const Layout& layout, FILE* input, FILE* output, std::string binaryName);
  LayoutToText(const LayoutToText&) = delete;
  LayoutToText& operator=(const LayoutToText&) = delete;

  // Walks the whole file with the given value of the layout's choice (0 when
  // it has none). Throws Failure. The text is complete in output once this
  // returns and the object is destroyed (or flush() is called).
  void convert(int choice);
  // False when the text could not be completely written.
  bool flush();

  // How many bytes after the layout's last field went into ".tail" lines.
  int64_t tailBytes() const { return tailBytes_; }
  // True when the file ended where a ".truncated" list may start.
  bool truncated() const { return truncated_; }
  // The layout as far as the file has told it: the title and the root's
  // fields that select it ("Doodads version 8, subversion 11, skins yes").
  std::string description() const;

  // Makes convert() remember which field holds the byte at offset.
  void watch(int64_t offset) { watchOffset_ = offset; }
  // "tree 17: angle", or "" when the walk did not reach the watched byte.
  const std::string& watchedField() const { return watched_; }

 private:

  void readRecord(const Record& record, int depth, int indent, TextBuffer& sink);
  void readList(const Entry& entry, int depth, int indent, TextBuffer& sink);
  void readValue(const Entry& entry, EntryKind kind, TextBuffer& text);
  // Reads a value of a fixed size and writes a blank and its text at out;
  // returns the end of what was written.
  char* readFixedValue(const Entry& entry, EntryKind kind, char* out);
  static bool hasFixedSize(EntryKind kind) {
    return kind != EntryKind::kString && kind != EntryKind::kArray && kind != EntryKind::kRepeat;
  }
  void readTail(TextBuffer& sink);
  void flushRootText(TextBuffer& sink, bool force);

  // Reads size bytes of the field entry, or fails.
  void readField(const Entry& entry, unsigned char* bytes, std::size_t size) {
    int64_t start = input_.offset();
    std::size_t got = input_.read(bytes, size);
    noteField(entry, start, start + static_cast<int64_t>(size));
    if (got < size) [[unlikely]] failShortField(entry, got);
  }
  [[noreturn]] void failShortField(const Entry& entry, std::size_t got);
  void noteField(const Entry& entry, int64_t start, int64_t end) {
    if (watchOffset_ >= 0) noteWatchedField(entry, start, end);
  }
  void noteWatchedField(const Entry& entry, int64_t start, int64_t end);
  [[noreturn]] void fail(int64_t offset, const Entry* entry, const std::string& problem);
  std::string fieldName(const Entry& entry) const;

  const Layout& layout_;
  BinaryReader input_;
  TextWriter output_;
  std::string binaryName_;
  Slots slots_{};
  RecordPath path_;
  // Per depth: the text of a record's children while its lines are not
  // complete.
  std::deque<TextBuffer> children_;
  TextBuffer rootText_;
  // The outermost record whose lines wait for the text of its children,
  // which is then held in memory, lists nested in them included, and
  // bounded; nullptr while the text goes straight on.
  const Record* holder_ = nullptr;
  // For messages: the label or tag that the next unlabelled value follows,
  // and how many values have followed it.
  const char* lastLabel_ = "";
  int valuesAfterLabel_ = 0;
  uint32_t slotsRead_ = 0;  // the slots the root's fields have set
  bool stopped_ = false;
  bool truncated_ = false;
  std::string truncatedBytes_;
  int64_t tailBytes_ = 0;
  int64_t watchOffset_ = -1;
  std::string watched_;
};

}  // namespace layout

#endif  // FRAMEWORK_LAYOUT_TO_TEXT_H_
