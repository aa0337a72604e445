/*
 * Reads the sectioned trigger text one line at a time and writes the trigger binary as it goes,
 * plus the custom text binary when the text names one. convert checks the section and version
 * header, then reads the parts in file order: functions, then categories or element counts, a
 * long, variables, the custom text header, records and tail bytes. Each list count is written as a
 * zero placeholder and patched with the real count when the list's end tag is read. readECA and
 * readParameter recurse through nested ECAs and calls. They push frames so that context() can
 * prefix every failure with the record and parameter being read.
 */
#include "formats/triggers/text_to_editor_triggers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/triggers/editor_trigger_words.h"
#include "formats/triggers/trigger_nesting.h"
#include "formats/triggers/trigger_text_values.h"
#include "formats/triggers/trigger_text_words.h"
#include "framework/binary_file.h"
#include "framework/conversion_failure.h"
#include "framework/lossless_text.h"
#include "framework/message.h"

namespace {

// These are 64-bit bounds, so lines_.integer accepts exactly the int32 range and readInt's
// narrowing cast cannot change the value.
constexpr int64_t kInt32Min = INT32_MIN;
constexpr int64_t kInt32Max = INT32_MAX;

// Compares word against the first count entries of words and returns the first matching index, or
// -1 when none matches. Callers write that index to the file as the kind number.
int lookup(std::string_view word, const char* const* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (word == words[i]) return i;
  }
  return -1;
}

// An ECA or a call whose parameters are being read, for the messages.
struct Frame {
  // Index into kFunctionKindWords for messages, and the kind passed to parameterCount.
  int32_t kind;
  std::string name;
  int32_t parameter;  // the one being read, from 1; 0 before the first
  // The parameter count from parameterCount, shown in messages.
  int32_t count;
};

class TriggerTextReader {
 public:
  // The lambda captures this, so every failure TextLines raises asks this reader for the current
  // record and frame path.
  TriggerTextReader(FILE* text, FILE* wtg, FILE* wct, const TriggerData& data)
      : lines_(text), wtg_(wtg), wctStream_(wct), counts_(data) {
    lines_.context = [this] { return context(); };
  }

  bool convert();

 private:
  std::string context() const;

  void readFunctions();
  void readCategories();
  void readElementCounts();
  void readVariables();
  void readCustomHeader();
  void readRecords();
  void readTrigger(int32_t classifier);
  void readElement(std::string_view tag);
  void readECA(int kind, bool child);
  void readParameter();
  void readCustomText(bool takesText);
  int32_t parameterCount(int32_t kind, const std::string& name);

  int32_t readInt() { return static_cast<int32_t>(lines_.integer(kInt32Min, kInt32Max)); }
  int32_t labelled(std::string_view label) {
    lines_.expectWord(label);
    return readInt();
  }
  void writeInt(int32_t value) { wtg_.writeInt32(value); }
  void writeString(const std::string& value, const char* what);
  // Returns the offset of a zero written now, for patch to overwrite once the list's length is
  // known. This is why the output must be seekable.
  int64_t placeholder() {
    int64_t position = wtg_.position();
    writeInt(0);
    return position;
  }
  void patch(int64_t position, int64_t count) {
    wtg_.patchInt32(position, static_cast<int32_t>(count));
  }
  void writeCustomInt(int32_t value) { wct_->writeInt32(value); }
  // Writes a length prefix and then the bytes, with no terminator. Each call adds one to
  // customTexts_, the number later patched into the custom file's count.
  void writeCustomText(const std::string& bytes) {
    writeCustomInt(static_cast<int32_t>(bytes.size()));
    wct_->write(bytes.data(), bytes.size());
    ++customTexts_;
  }

  TextLines lines_;
  BinaryWriter wtg_;
  FILE* wctStream_;
  std::unique_ptr<BinaryWriter> wct_;
  TriggerData counts_;

  // True for versions 4 and 7. A classic file has no format field, has categories instead of
  // element counts, and uses a triggers list instead of elements.
  bool classic_ = true;
  // Either 4 or 7. In format 7 the optional fields are present: category flag, variable size,
  // trigger comment and child ECA counts.
  int32_t format_ = 7;
  // Whether the custom file's version holds a text count. If so, customCountPosition_ is where its
  // placeholder sits.
  bool customCounted_ = false;
  int64_t customCountPosition_ = -1;
  int64_t customTexts_ = 0;
  bool customEnded_ = false;  // a trigger said "absent"

  // The message prefix for the record being read, always ending in ": ", such as "variable 2: ".
  std::string recordContext_;
  std::vector<Frame> frames_;
  // The levels of ECAs and parameters being read (NestingGuard).
  int nesting = 0;
  template <class... Args>
  [[noreturn]] void failWith(const char* format, Args... args) {
    lines_.fail(formatMessage(format, args...));
  }
  friend class NestingGuard<TriggerTextReader>;
  // A shared buffer for long values. Each value is written out before the buffer is read into
  // again.
  std::string value_;
};

// Builds the record prefix, then one part per open frame. For example, while reading parameter 1
// of 2 of SetVariable, it appends "<kind word> SetVariable, parameter 1 of 2: ". Once all
// parameters are read, parameter is 0 and the part reads " (2 parameters)".
std::string TriggerTextReader::context() const {
  std::string text = recordContext_;
  for (const Frame& frame : frames_) {
    text += formatMessage("%s %s", kFunctionKindWords[frame.kind], frame.name.c_str());
    if (frame.parameter > 0) {
      text += formatMessage(", parameter %d of %d", frame.parameter, frame.count);
    } else {
      text += formatMessage(" (%d parameter%s)", frame.count, frame.count == 1 ? "" : "s");
    }
    text += ": ";
  }
  return text;
}

// Strings are stored with a terminating zero byte, so an embedded zero would cut the string short
// when read back. Such a string is refused.
void TriggerTextReader::writeString(const std::string& value, const char* what) {
  if (value.find('\0') != std::string::npos) {
    lines_.fail(formatMessage("the %s holds a zero byte, which the file cannot store", what));
  }
  wtg_.write(value.c_str(), value.size() + 1);
}

// Returns true only when a custom text file was opened and written.
bool TriggerTextReader::convert() {
  lines_.expectLine(".section");
  std::string_view section = lines_.word("the section name");
  if (section != "Triggers") {
    lines_.fail(formatMessage("the section is %.*s, not Triggers",
                              static_cast<int>(section.size()), section.data()));
  }
  lines_.expectLine(".version");
  int32_t version = readInt();
  // Versions 4 and 7 are classic, with the format equal to the version. An editor 1.31 version is
  // followed by a separate format, which must also be 4 or 7.
  if (version == 4 || version == 7) {
    format_ = version;
  } else if (isEditorVersion131(version)) {
    classic_ = false;
    format_ = labelled("format");
    if (format_ != 4 && format_ != 7) {
      lines_.fail(formatMessage("format %d is not 4 or 7", format_));
    }
  } else {
    lines_.fail(formatMessage("version %s is not one the editors wrote (4, 7, 0x80000004 or "
                              "0x80000001)",
                              versionText(version).c_str()));
  }
  lines_.finishLine();
  // The header is the magic, the version and, only for non-classic files, the format.
  wtg_.write("WTG!", 4);
  writeInt(version);
  if (!classic_) writeInt(format_);

  readFunctions();
  if (classic_) {
    readCategories();
  } else {
    readElementCounts();
  }
  lines_.expectLine(".long");
  // The .long value is copied through unchanged.
  writeInt(readInt());
  lines_.finishLine();
  readVariables();
  readCustomHeader();
  readRecords();

  // Each .tail line holds hex bytes, appended raw after the records.
  while (lines_.peekTag() == ".tail") {
    lines_.take();
    std::string bytes;
    lines_.hex(&bytes);
    lines_.finishLine();
    wtg_.write(bytes.data(), bytes.size());
  }
  lines_.expectLine(".endSection");
  if (lines_.word("the section name") != "Triggers") lines_.fail("expected .endSection Triggers");

  // The count is patched only here, because .extraCustomText lines read after the records still
  // add texts.
  if (wct_ && customCounted_) wct_->patchInt32(customCountPosition_, static_cast<int32_t>(customTexts_));
  if (!wtg_.flush()) throw ConversionFailure("the trigger file could not be written");
  if (wct_ && !wct_->flush()) throw ConversionFailure("the custom text file could not be written");
  return wct_ != nullptr;
}

// Each leading .function line records a parameter count in counts_ for a kind and name, for
// parameterCount to find later. The count may range from 0 to INT32_MAX.
void TriggerTextReader::readFunctions() {
  while (lines_.peekTag() == ".function") {
    lines_.take();
    std::string_view word = lines_.word("the function's kind");
    int kind = lookup(word, kFunctionKindWords, 4);
    if (kind < 0) {
      lines_.fail(formatMessage("%.*s is not event, condition, action or call",
                                static_cast<int>(word.size()), word.data()));
    }
    std::string name;
    readName(lines_, &name);
    int32_t count = static_cast<int32_t>(lines_.integer(0, kInt32Max));
    lines_.finishLine();
    counts_.set(kind, name, count);
  }
}

// Each .category line holds an index, a quoted name and, in format 7, one more int. The count
// placeholder is patched at .endCategories.
void TriggerTextReader::readCategories() {
  lines_.expectLine(".categories");
  int64_t countPosition = placeholder();
  int64_t count = 0;
  std::string name;
  while (lines_.peekTag() == ".category") {
    lines_.take();
    recordContext_ = formatMessage("category %lld: ", static_cast<long long>(count + 1));
    writeInt(readInt());
    lines_.quoted(&name);
    writeString(name, "name");
    if (format_ == 7) writeInt(readInt());
    lines_.finishLine();
    ++count;
  }
  recordContext_.clear();
  lines_.expectLine(".endCategories");
  patch(countPosition, count);
}

// One line per block in fixed order: the block's word, an int, then optionally "deleted" and ints
// up to the line's end. For example, "12 deleted 5 9" writes 12, 2, 5, 9, because the deleted
// count is patched in before its values.
void TriggerTextReader::readElementCounts() {
  for (int block = 0; block < kCountBlocks; ++block) {
    lines_.expectLine(".elementCount");
    lines_.expectWord(kCountBlockWords[block]);
    writeInt(readInt());
    int64_t countPosition = placeholder();
    int64_t deleted = 0;
    if (lines_.takeWord("deleted")) {
      while (!lines_.atLineEnd()) {
        writeInt(readInt());
        ++deleted;
      }
    }
    lines_.finishLine();
    patch(countPosition, deleted);
  }
}

// The output order is name, type, u1, isArray, size (format 7 only), isInited and value, then id
// and parent for non-classic files. The text gives the same fields, each after its label.
void TriggerTextReader::readVariables() {
  lines_.expectLine(".variables");
  int64_t countPosition = placeholder();
  int64_t count = 0;
  std::string text;
  while (lines_.peekTag() == ".variable") {
    lines_.take();
    recordContext_ = formatMessage("variable %lld: ", static_cast<long long>(count + 1));
    readName(lines_, &text);
    writeString(text, "name");
    lines_.expectWord("type");
    readName(lines_, &text);
    writeString(text, "type");
    writeInt(labelled("u1"));
    writeInt(labelled("isArray"));
    if (format_ == 7) writeInt(labelled("size"));
    writeInt(labelled("isInited"));
    lines_.expectWord("value");
    lines_.quoted(&text);
    writeString(text, "value");
    if (!classic_) {
      writeInt(labelled("id"));
      writeInt(labelled("parent"));
    }
    lines_.finishLine();
    ++count;
  }
  recordContext_.clear();
  lines_.expectLine(".endVariables");
  patch(countPosition, count);
}

// kNoTextWord leaves wct_ null. Later custom text lines then fail, and convert returns false.
void TriggerTextReader::readCustomHeader() {
  lines_.expectLine(".customTextFile");
  if (lines_.takeWord(kNoTextWord)) {
    lines_.finishLine();
    return;
  }
  lines_.expectWord("version");
  int32_t version = readInt();
  int32_t format = 0;
  // An editor version must be followed by a custom file format. Any other version must itself be a
  // custom file version.
  if (isEditorVersion131(version)) {
    format = labelled("format");
    if (!isCustomFileFormat(format)) lines_.fail(formatMessage("format %d is not 0 or 1", format));
  } else if (!isCustomFileVersion(version)) {
    lines_.fail(formatMessage("version %s is not one the editors wrote (0, 1, 0x80000004 or "
                              "0x80000001)",
                              versionText(version).c_str()));
  }
  lines_.finishLine();
  // The stream is checked only once the text has asked for a custom file.
  if (!wctStream_) lines_.fail("no custom text file can be written beside this trigger file");
  wct_ = std::make_unique<BinaryWriter>(wctStream_);
  writeCustomInt(version);
  if (isEditorVersion131(version)) writeCustomInt(format);
  // The comment is written with a zero terminator and no length. The common text is written with a
  // length prefix.
  if (customFileHasComment(version, format)) {
    lines_.expectLine(".commonCustomComment");
    readLongValue(lines_, &value_);
    lines_.finishLine();
    if (value_.find('\0') != std::string::npos) lines_.fail("the comment holds a zero byte");
    wct_->write(value_.c_str(), value_.size() + 1);
    lines_.expectLine(".commonCustomText");
    readStoredText(lines_, &value_);
    lines_.finishLine();
    writeCustomText(value_);
  }
  // The reset keeps the common text just written out of the count, so the count covers only texts
  // after its placeholder.
  customTexts_ = 0;
  customCounted_ = customFileCountsTexts(version);
  if (customCounted_) {
    customCountPosition_ = wct_->position();
    writeCustomInt(0);
  }
}

// Reads records until the list's end tag or the first custom text trailer. The record count is
// patched before the trailers are read, and the end tag must follow them.
void TriggerTextReader::readRecords() {
  const char* listEnd = classic_ ? ".endTriggers" : ".endElements";
  lines_.expectLine(classic_ ? ".triggers" : ".elements");
  int64_t countPosition = placeholder();
  int64_t count = 0;
  for (;;) {
    std::string_view tag = lines_.peekTag();
    if (tag == listEnd || tag == ".extraCustomText" || tag == ".customTextTail") break;
    lines_.take();
    // Counted before the record is read, so records are numbered from 1 in messages.
    ++count;
    recordContext_ = formatMessage("%s %lld: ", classic_ ? "trigger" : "element",
                                   static_cast<long long>(count));
    if (classic_) {
      if (tag != ".trigger") {
        lines_.fail(formatMessage("expected .trigger or %s here, found %.*s", listEnd,
                                  static_cast<int>(tag.size()), tag.data()));
      }
      readTrigger(0);
    } else {
      readElement(tag);
    }
  }
  recordContext_.clear();
  patch(countPosition, count);
  // Extra texts follow the per-trigger texts and add to the custom count. They are refused once a
  // trigger has said "absent".
  while (lines_.peekTag() == ".extraCustomText") {
    lines_.take();
    if (!wct_) lines_.fail("the text has no custom text file (.customTextFile none)");
    if (customEnded_) lines_.fail("the custom text file ended at a trigger before");
    readStoredText(lines_, &value_);
    lines_.finishLine();
    writeCustomText(value_);
  }
  // Raw hex bytes, appended to the custom file without being counted.
  while (lines_.peekTag() == ".customTextTail") {
    lines_.take();
    if (!wct_) lines_.fail("the text has no custom text file (.customTextFile none)");
    std::string bytes;
    lines_.hex(&bytes);
    lines_.finishLine();
    wct_->write(bytes.data(), bytes.size());
  }
  lines_.expectLine(listEnd);
}

// Classifiers are powers of two from kRootElement up to kVariableRefElement, and the loop doubles
// to test each one. Trigger-like elements are read as triggers. The others hold an int, a quoted
// name, a format-7 int, an expanded flag (not for variable refs) and a parent.
void TriggerTextReader::readElement(std::string_view tag) {
  int32_t classifier = 0;
  for (int32_t candidate = kRootElement; candidate <= kVariableRefElement; candidate *= 2) {
    if (tag == elementTag(candidate)) classifier = candidate;
  }
  if (classifier == 0) {
    lines_.fail(formatMessage("%.*s is not an element: .root, .library, .category, .trigger, "
                              ".comment, .customTextTrigger or .variableRef",
                              static_cast<int>(tag.size()), tag.data()));
  }
  writeInt(classifier);
  if (isTriggerLike(classifier)) {
    readTrigger(classifier);
    return;
  }
  writeInt(readInt());
  lines_.quoted(&value_);
  writeString(value_, "name");
  if (classifier != kVariableRefElement) {
    if (format_ == 7) writeInt(readInt());
    writeInt(labelled("expanded"));
  }
  writeInt(labelled("parent"));
  lines_.finishLine();
}

// Trigger fields are written in file order: name, description, the header ints, the ECA count,
// then the custom text.
void TriggerTextReader::readTrigger(int32_t classifier) {
  std::string name;
  lines_.quoted(&name);
  // Drops the trailing ": " so the quoted name can be inserted. "trigger 3: " becomes "trigger 3 "
  // plus the quoted name plus ": ".
  recordContext_.resize(recordContext_.size() - 2);
  recordContext_ += ' ';
  appendQuoted(recordContext_, name);
  recordContext_ += ": ";
  // The header ints are held back because the file stores name and description first, and the
  // description comes on a later line. At most 7 of the 8 slots are used.
  int32_t fields[8];
  int used = 0;
  if (format_ == 7) fields[used++] = labelled("comment");
  if (!classic_) fields[used++] = labelled("id");
  fields[used++] = labelled("enable");
  fields[used++] = labelled("custom");
  fields[used++] = labelled("initiallyOff");
  fields[used++] = labelled("mapInit");
  fields[used++] = labelled(classic_ ? "category" : "parent");
  lines_.finishLine();
  lines_.expectLine(".description");
  readLongValue(lines_, &value_);
  lines_.finishLine();
  writeString(name, "name");
  writeString(value_, "description");
  for (int i = 0; i < used; ++i) writeInt(fields[i]);

  int64_t countPosition = placeholder();
  int64_t count = 0;
  // The .ECAs block is optional. Without it, the ECA count is patched as 0.
  if (lines_.peekTag() == ".ECAs") {
    lines_.take();
    lines_.finishLine();
    for (;;) {
      std::string_view tag = lines_.peekTag();
      if (tag == ".endECAs") break;
      int kind = lookup(tag, kECAKindWords, 3);
      if (kind < 0) {
        lines_.take();
        lines_.fail(formatMessage("expected .event, .condition, .action or .endECAs here, found "
                                  "%.*s",
                                  static_cast<int>(tag.size()), tag.data()));
      }
      lines_.take();
      readECA(kind, false);
      ++count;
    }
    lines_.expectLine(".endECAs");
    lines_.finishLine();
  }
  patch(countPosition, count);
  // Comment elements take no custom text.
  readCustomText(classifier != kCommentElement);
}

// Nothing is written when there is no custom file or for a comment, and a .customText line then
// fails. "absent" ends the custom texts, so later triggers write nothing. Otherwise the line's
// text is written, or an empty text of length 0 when the trigger has no line.
void TriggerTextReader::readCustomText(bool takesText) {
  bool hasLine = lines_.peekTag() == ".customText";
  if (hasLine) {
    lines_.take();
    if (!takesText) lines_.fail("a comment has no custom text");
    if (!wct_) lines_.fail("the text has no custom text file (.customTextFile none)");
  }
  if (!wct_ || !takesText) return;
  if (hasLine && lines_.takeWord("absent")) {
    lines_.finishLine();
    customEnded_ = true;
    return;
  }
  if (customEnded_) {
    if (hasLine) lines_.fail("the custom text file ended at a trigger before (.customText absent)");
    return;
  }
  value_.clear();
  if (hasLine) {
    readStoredText(lines_, &value_);
    lines_.finishLine();
  }
  writeCustomText(value_);
}

int32_t TriggerTextReader::parameterCount(int32_t kind, const std::string& name) {
  int32_t count = counts_.parameterCount(kind, name);
  if (count < 0) {
    lines_.fail(formatMessage("the %s %s is unknown: give its parameter count on a line "
                              ".function %s %s COUNT",
                              kFunctionKindWords[kind], name.c_str(), kFunctionKindWords[kind],
                              name.c_str()));
  }
  return count;
}

void TriggerTextReader::readECA(int kind, bool child) {
  // Counts one level in nesting for the guard, so deep text cannot recurse without bound.
  NestingGuard<TriggerTextReader> level(*this);
  writeInt(kind);
  int32_t branch = readInt();
  // Only nested ECAs store a branch in the file. Top-level ECAs still carry one in the text, and
  // it must be 0.
  if (child) {
    writeInt(branch);
  } else if (branch != 0) {
    lines_.fail(formatMessage("the ECAs of a trigger stand in no branch: %d must be 0", branch));
  }
  std::string name;
  readName(lines_, &name);
  writeString(name, "function name");
  writeInt(labelled("enable"));
  lines_.finishLine();
  int32_t count = parameterCount(kind, name);
  // Pushed after the header line, so parameter messages name this function.
  frames_.push_back({kind, name, 0, count});
  for (int32_t i = 1; i <= count; ++i) {
    frames_.back().parameter = i;
    readParameter();
  }
  // Reset to 0 so messages about child ECAs or .endECA show the parameter count instead of a
  // position.
  frames_.back().parameter = 0;
  // In format 7, every ECA stores a child count, then children follow for as long as the next tag
  // is an ECA kind.
  if (format_ == 7) {
    int64_t countPosition = placeholder();
    int64_t children = 0;
    for (;;) {
      std::string_view tag = lines_.peekTag();
      int childKind = lookup(tag, kECAKindWords, 3);
      if (childKind < 0) break;
      lines_.take();
      readECA(childKind, true);
      ++children;
    }
    patch(countPosition, children);
  }
  std::string_view tag = lines_.peekTag();
  if (tag != ".endECA") {
    lines_.take();
    lines_.fail(formatMessage(
        "expected %s.endECA here, found %.*s", format_ == 7 ? "an ECA or " : "",
        static_cast<int>(tag.size()), tag.data()));
  }
  lines_.take();
  lines_.finishLine();
  frames_.pop_back();
}

// An array parameter is written as kind 1 and always carries an index. A missing parameter is
// written as kind -1. Any other kind is its index in kParameterKindWords.
void TriggerTextReader::readParameter() {
  std::string_view tag = lines_.peekTag();
  lines_.take();
  if (tag != ".param") {
    lines_.fail(formatMessage("expected .param here, found %.*s", static_cast<int>(tag.size()),
                              tag.data()));
  }
  NestingGuard<TriggerTextReader> level(*this);
  std::string_view word = lines_.word("the parameter's kind");
  bool array = word == kArrayParameterWord;
  int32_t kind;
  if (array) {
    kind = 1;
  } else if (word == kMissingParameterWord) {
    kind = -1;
  } else {
    kind = lookup(word, kParameterKindWords, 4);
    if (kind < 0) {
      lines_.fail(formatMessage("%.*s is not preset, variable, function, string, array or "
                                "missing",
                                static_cast<int>(word.size()), word.data()));
    }
  }
  writeInt(kind);
  readLongValue(lines_, &value_);
  writeString(value_, "value");
  // A nonzero value means a call follows on the same line.
  int32_t hasCall = readInt();
  writeInt(hasCall);
  // An array parameter always has index flag 1. For other parameters, the text may give the index
  // word and a value.
  int32_t arrayIndex = array ? 1 : 0;
  if (hasCall == 0) {
    if (!array && lines_.takeWord(kIndexWord)) arrayIndex = readInt();
    lines_.finishLine();
    writeInt(arrayIndex);
  } else {
    // The call kind (0 to 3) selects which function table parameterCount looks in.
    int32_t callKind = static_cast<int32_t>(lines_.integer(0, 3));
    writeInt(callKind);
    std::string name;
    readLongValue(lines_, &name);
    writeString(name, "call name");
    writeInt(readInt());
    bool hasECAs = lines_.takeWord(kCallECAsWord);
    if (hasECAs && format_ != 7) lines_.fail("the calls of format 4 hold no ECAs");
    if (!array && lines_.takeWord(kIndexWord)) arrayIndex = readInt();
    lines_.finishLine();
    int32_t count = parameterCount(callKind, name);
    frames_.push_back({callKind, name, 0, count});
    for (int32_t i = 1; i <= count; ++i) {
      frames_.back().parameter = i;
      readParameter();
    }
    // Popped before the call's ECAs, so messages there name the enclosing function.
    frames_.pop_back();
    // In format 7, every call stores a child ECA count, which is 0 when the text gives no ECAs
    // word.
    if (format_ == 7) {
      int64_t countPosition = placeholder();
      int64_t children = 0;
      if (hasECAs) {
        lines_.expectLine(".callECAs");
        lines_.finishLine();
        for (;;) {
          std::string_view childTag = lines_.peekTag();
          int childKind = lookup(childTag, kECAKindWords, 3);
          if (childKind < 0) break;
          lines_.take();
          readECA(childKind, true);
          ++children;
        }
        lines_.expectLine(".endCallECAs");
        lines_.finishLine();
      }
      patch(countPosition, children);
    }
    writeInt(arrayIndex);
  }
  // A nonzero index flag means the index expression follows as one more .param, which is read
  // recursively.
  if (arrayIndex != 0) readParameter();
}

}  // namespace

// The reader is kept on the heap and not moved, because its context lambda captures its address.
bool textToEditorTriggers(FILE* text, FILE* wtg, FILE* wct, const TriggerData& data) {
  auto reader = std::make_unique<TriggerTextReader>(text, wtg, wct, data);
  return reader->convert();
}
