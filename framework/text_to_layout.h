// The writer of every described layout: an editor text back to its binary
// file.
//
// Reads the text that LayoutToText prints (comment and blank lines
// anywhere between lines, indentation free, "//" after the last value of a
// line ignored) and writes each field in file order as soon as the file
// order allows. A list's count is the number of its records in the text, so
// adding or removing a record gives a consistent file. A text that does not
// fit ends with a layout::Failure naming the line, the record and the field,
// followed by the line itself:
//
//   line 12: tree 17: angle: abc is not a real number
//     .tree LTlt variation 0 loc 1.5 2 0 angle abc ...
#ifndef FRAMEWORK_TEXT_TO_LAYOUT_H_
#define FRAMEWORK_TEXT_TO_LAYOUT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "framework/binary_file.h"
#include "framework/layout.h"
#include "framework/layout_to_text.h"
#include "framework/text_lines.h"

namespace layout {

// The first ".section" line of a text: the section word and the file name in
// brackets after it ("" when absent).
struct SectionLine {
  std::string section;
  std::string binaryName;
  int64_t lineNumber = 0;
};
// Reads lines of input up to the first tagged one, which must be ".section".
// Throws Failure.
SectionLine readSectionLine(FILE* input);

class TextToLayout {
 public:
  // Reads input (opened "r", at its start) and writes output (opened "wb",
  // seekable); neither is owned.
  TextToLayout(const Layout& layout, FILE* input, FILE* output);
  TextToLayout(const TextToLayout&) = delete;
  TextToLayout& operator=(const TextToLayout&) = delete;

  // Reads the whole text and writes the file. Throws Failure.
  void convert();
  // False when the file could not be completely written.
  bool flush() { return output_.flush(); }

 private:

  void parseRecord(const Record& record, int depth, bool firstLineRead);
  void writeList(const Entry& entry, int depth);
  void parseValue(const Entry& entry, EntryKind kind, std::string& bytes);
  void parseTail();

  // Takes the next tagged line, which must carry tag.
  void takeLine(std::string_view tag);
  // Fails unless only blanks or a comment are left on the line.
  void finishLine();

  // Writes a field's bytes, or keeps them when fields before them in the
  // file are still to come from the text.
  void emit(const std::string& bytes, bool deferred, int depth) {
    if (deferred) {
      keep(bytes, depth);
    } else {
      output_.write(bytes.data(), bytes.size());
    }
  }
  void keep(const std::string& bytes, int depth);
  // "tree 17: angle: ", in front of a problem.
  std::string context() const;

  const Layout& layout_;
  TextLines lines_;
  BinaryWriter output_;
  Slots slots_{};
  RecordPath path_;
  bool lineOpen_ = false;  // a line is taken and its values are being read
  // The field whose value is being read, for messages.
  const Entry* field_ = nullptr;
  const char* lastLabel_ = "";
  int valuesAfterLabel_ = 0;
  bool stopped_ = false;

  // Per depth: which entries are present, and the bytes of the fields that
  // follow a list or group in the file, kept until their turn.
  std::deque<std::vector<uint8_t>> present_;
  std::deque<std::string> deferred_;
  std::deque<std::vector<std::size_t>> deferredEnds_;
  std::string value_;
  std::string scratch_;
};

}  // namespace layout

#endif  // FRAMEWORK_TEXT_TO_LAYOUT_H_
