/*
 * Converts a trigger file, with its custom text file when one is given, into the trigger text by
 * walking the same reader twice. The first walk (survey) reads the header and every record without
 * writing; it settles the parameter count of each function no table knows by guessing counts from
 * 0 and going back to the record of the latest guess whenever the bytes stop fitting, until the
 * file reads exactly to its end. The second walk (write) seeks to 0 and runs the same walk methods
 * with out_ set, so each method both reads and, when out_ exists, writes lines. The counts, the
 * call oddities and the .function pairs the survey gathers are the state the second walk reads;
 * the custom text file is read only then, one text per trigger. fieldAt runs a survey and then a
 * silent walk to name the field that holds a byte.
 */
#include "formats/triggers/editor_triggers_to_text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/triggers/editor_trigger_words.h"
#include "formats/triggers/seekable_reader.h"
#include "formats/triggers/trigger_nesting.h"
#include "formats/triggers/trigger_text_values.h"
#include "formats/triggers/trigger_text_words.h"
#include "framework/conversion_failure.h"
#include "framework/lossless_text.h"
#include "framework/message.h"
#include "framework/text_file.h"
#include "framework/text_lines.h"

namespace {

// The work the search for unknown counts may do: bytes read again, beyond
// the first walk.
constexpr int64_t kMinSearchBytes = int64_t{64} << 20;
// The budget is the larger of 64 MB and 64 bytes per byte of the file: a 2 MB file may be read
// again for 128 MB, a 100 KB one for 64 MB (set at the first guess, in parameterCount).
constexpr int64_t kSearchBytesPerFileByte = 64;

// The longest names and values the search takes as plausible; a plain walk
// takes any length the file holds.
constexpr std::size_t kStrictNameBytes = 1024;
// These limits apply only once strict() holds; the lossless test reads a 70000-byte script value
// before the first guess without complaint.
constexpr std::size_t kStrictValueBytes = 1 << 16;
// The largest size_t: readString with this limit takes a string of any length.
constexpr std::size_t kAnyLength = static_cast<std::size_t>(-1);

// Bytes per .tail and .customTextTail line.
constexpr int64_t kTailLineBytes = 32;

// A field that does not fit; during the search, a wrong guess.
struct Mismatch {
  // Offset of the field that failed; problem already carries the record's context, such as trigger
  // 1 "T".
  int64_t offset;
  std::string problem;
};

// The search read more than its budget.
struct SearchTooLong {};

// A guessed count of a function no table knows.
struct Choice {
  // The kind as stored before the name: 0 to 2 for ECAs, 0 to 3 for calls, indexing
  // kFunctionKindWords.
  int32_t kind;
  std::string name;
  int64_t offset;  // of the first use's name
  // Starts at 0; survey raises it by one each time the walk after it fails, up to
  // kMaxInferredCount.
  int32_t count;
  int64_t record;  // the top-level record the first use lies in, and its offset
  int64_t recordOffset;
};

// A parameter whose call is followed by what no editor writes: ECAs of the
// call, or an array index. The text says so on the parameter's line, which
// comes before them, so the first walk notes them for the second.
struct CallOddity {
  // Offset of the parameter's kind field, the same offset the second walk passes to oddityAt.
  int64_t offset;
  bool hasECAs;
  int32_t arrayIndex;
};

// Gives both forms, as in "offset 51 (0x33)".
std::string offsetText(int64_t offset) {
  return formatMessage("offset %lld (0x%llx)", static_cast<long long>(offset),
                       static_cast<unsigned long long>(offset));
}

// One to kStrictNameBytes bytes of ASCII letters, digits, underscore or blank; a blank is allowed
// because the custom script condition is named by a single blank.
bool plausibleFunctionName(const std::string& name) {
  if (name.empty() || name.size() > kStrictNameBytes) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

class TriggerWalker {
 public:
  // counts_ starts as a copy of data and receives the inferred counts at the end of survey.
  TriggerWalker(FILE* wtg, FILE* wct, FILE* text, const TriggerData& data,
                const std::function<void(const std::string&)>& warn)
      : wtg_(wtg),
        wct_(wct ? std::make_unique<SeekableReader>(wct) : nullptr),
        text_(text),
        counts_(data),
        warn_(warn) {}

  // Runs survey and then write; the summary carries the inferred count, tail sizes and
  // description.
  EditorTriggersSummary convert(const std::string& binaryName);
  // The record and field of the byte at offset of the trigger file, after
  // the counts are settled; "" past the last record.
  std::string fieldAt(int64_t offset);

  // The levels of ECAs and parameters being walked (NestingGuard).
  int nesting = 0;
  // A failure at the walk's offset, for NestingGuard.
  template <class... Args>
  [[noreturn]] void failWith(const char* format, Args... args) {
    // Throws at the walk's current offset, with the record context added by mismatch.
    mismatch(wtg_.offset(), formatMessage(format, args...));
  }
  [[noreturn]] void mismatch(int64_t offset, std::string problem) {
    // The context prefix yields messages such as trigger 1 "T": ECA kind: 7 is not 0 (event), 1
    // (condition) or 2 (action).
    throw Mismatch{offset, context_.empty() ? std::move(problem) : context_ + ": " + problem};
  }
  // Reports a settled guess through warn_, with the offset of the function's first use.
  void warnSettled(const Choice& choice);

 private:
  // Past the first guess, the search holds the file to what the editors
  // write, so that a wrong guess is found soon; the bytes before it were
  // read without a guess and are taken as they are, when a failed guess
  // sends the search back over them too.
  bool strict() const { return !choices_.empty() && wtg_.offset() > choices_.front().offset; }
  // Versions 4 and 7 are classic files of categories and triggers; the 1.31 versions hold a tree
  // of elements.
  bool classic() const { return version_ == 4 || version_ == 7; }

  // The first walk: settles every count, or fails.
  void survey();
  // The second walk: the text.
  void write(const std::string& binaryName);

  void walkHeader();
  void walkRecord(int64_t index);
  void walkTriggerBody(int32_t classifier, int64_t index);
  // indent is the number of leading blanks of the ECA's line; child marks a nested ECA, whose
  // branch is stored after its kind.
  void walkECA(int indent, bool child);
  void walkParameter(int indent);
  // Returns the count to walk for a function, possibly a guess of the running search.
  int32_t parameterCount(int32_t kind, const std::string& name, int64_t offset);

  // Each read goes through noteField, so a fieldAt walk learns which field covers the watched
  // byte.
  int32_t readInt(const char* field);
  // minBytes is the fewest bytes one counted item can take, so the count may not exceed left() /
  // minBytes: with 1000 bytes left and 9 per ECA, at most 111 ECAs.
  int32_t readCount(const char* what, int64_t minBytes);
  // Before the first guess any value is accepted; once strict() holds only 0 and 1 are.
  void readFlag(int32_t* value, const char* field);
  // strictMax limits the length only once strict() holds; before that kAnyLength is used.
  void readString(std::string* value, const char* field, std::size_t strictMax);
  // Notes field as the watched one when the bytes read since start hold it.
  void noteField(int64_t start, const char* field);

  // Starts a new output line with indent blanks; the caller appends the words and finishes it with
  // endLine.
  void line(int indent) {
    line_.clear();
    line_.append(static_cast<std::size_t>(indent), ' ');
  }
  void endLine() {
    // The newline goes on before the size check, so refuseOverlongLine always finds a line end to
    // stop at.
    line_ += '\n';
    // line_ may hold several text lines when a long value keeps its line breaks, so the whole may
    // exceed the limit while each line fits; refuseOverlongLine checks each one.
    if (line_.size() > TextLines::kMaxLineBytes) refuseOverlongLine();
    out_->write(line_);
  }
  // A value of more than the longest line a text may have (a hostile file's)
  // would give a text that does not convert back: the conversion ends here.
  void refuseOverlongLine() {
    std::size_t start = 0;
    while (start < line_.size()) {
      std::size_t end = line_.find('\n', start);
      // A line exactly kMaxLineBytes long passes; the lossless test fills a description to that
      // length and converts it both ways, and one byte more fails here.
      if (end - start > TextLines::kMaxLineBytes) {
        mismatch(wtg_.offset(), formatMessage("a value here would make a text line of more "
                                              "than %zu bytes, which no text may have",
                                              TextLines::kMaxLineBytes));
      }
      start = end + 1;
    }
  }
  void appendInt(int64_t value) { line_ += std::to_string(value); }
  // Appends " word value", as in " enable 1".
  void label(const char* word, int64_t value) {
    line_ += ' ';
    line_ += word;
    line_ += ' ';
    appendInt(value);
  }

  // The custom text file.
  void readCustomHeader();
  // Reads the next custom text into bytes; returns false when none is left, without writing.
  bool readCustomText(std::string* bytes);
  void writeTriggerText(int indent);
  [[noreturn]] void customFailure(const std::string& problem);
  void writeTail(SeekableReader& reader, const char* tag, int64_t* count);

  // One reader serves every walk; survey and fieldAt move it back by seeking.
  SeekableReader wtg_;
  std::unique_ptr<SeekableReader> wct_;
  FILE* text_;
  // Null during survey and fieldAt; its presence is what makes the walk methods write lines.
  std::unique_ptr<TextWriter> out_;  // the second walk's
  TriggerData counts_;               // the given counts and the inferred ones
  // Default-constructed; a count in counts_ that differs from this table's needs a .function line.
  TriggerData builtin_;
  std::function<void(const std::string&)> warn_;

  // Binary search over oddities_, which survey sorts by offset at its end; only the second walk
  // calls it.
  const CallOddity* oddityAt(int64_t offset) const {
    auto found = std::lower_bound(
        oddities_.begin(), oddities_.end(), offset,
        [](const CallOddity& oddity, int64_t offset) { return oddity.offset < offset; });
    return found != oddities_.end() && found->offset == offset ? &*found : nullptr;
  }

  // The byte fieldAt asks about; -1 lies in no field, so other walks note nothing.
  int64_t watch_ = -1;
  // The first field found to cover watch_, with its context; once set it is kept.
  std::string watched_;
  std::string binaryName_;
  // The element before was a trigger's: a blank line parts the next one
  // from its lines.
  bool afterTrigger_ = false;
  int32_t version_ = 0;
  // readFlag and the walk methods test format_ == 7 for the fields only format 7 stores: comment
  // flags, sizes, child ECA counts.
  int32_t format_ = 0;  // 4 or 7; the version itself for classic files
  int64_t recordCount_ = 0;
  // The top-level record being walked (a classic trigger or an element),
  // where the search goes back to when a guess made in it fails.
  int64_t record_ = 0;
  // The offset of the record's first byte; survey seeks back to it when a guess made in this
  // record fails.
  int64_t recordOffset_ = 0;

  std::string context_;
  std::string line_;
  std::string name_;
  std::string description_;

  // The running guesses in the order made; the back one is the one survey raises next.
  std::vector<Choice> choices_;
  std::vector<CallOddity> oddities_;
  // The (kind, name) pairs whose counts the .function lines give.
  // Each with the offset of its first use, so that those met only in a walk
  // that the search went back on are dropped with it.
  std::map<std::pair<int32_t, std::string>, int64_t> recorded_;
  // bytesRead at the first guess; the budget is measured from here.
  int64_t searchStart_ = 0;
  int64_t searchBudget_ = 0;

  int32_t customVersion_ = 0;
  int32_t customFormat_ = 0;
  bool customCounted_ = false;
  int64_t customTextsLeft_ = 0;
  bool customEnded_ = false;  // a file without a count has no text left
  // Starts at -1 for the common text, so readCustomText's increment yields 0 and the message names
  // it "common text".
  int64_t customText_ = 0;    // the number of the last text read
  std::string customBytes_;
  EditorTriggersSummary summary_;
};

// The field read covers the bytes from start up to the current offset; watch_ inside that range
// names it.
void TriggerWalker::noteField(int64_t start, const char* field) {
  if (watch_ >= start && watch_ < wtg_.offset() && watched_.empty()) {
    watched_ = context_.empty() ? std::string(field) : context_ + ": " + field;
  }
}

int32_t TriggerWalker::readInt(const char* field) {
  int64_t start = wtg_.offset();
  int32_t value;
  // A short read at the end of the file fails the field, during the search as a wrong guess.
  if (!wtg_.readInt32(&value)) {
    mismatch(wtg_.offset(), formatMessage("%s: the file ends inside this field", field));
  }
  noteField(start, field);
  return value;
}

// The offset is taken before the read, so messages point at the count field itself.
int32_t TriggerWalker::readCount(const char* what, int64_t minBytes) {
  int64_t offset = wtg_.offset();
  int32_t count = readInt(what);
  // Negative counts fail in every walk, not only a strict one.
  if (count < 0) mismatch(offset, formatMessage("%s: %d is negative", what, count));
  if (count > wtg_.left() / minBytes) {
    mismatch(offset, formatMessage("%s: %d is more than the %lld bytes left can hold", what, count,
                                   static_cast<long long>(wtg_.left())));
  }
  return count;
}

void TriggerWalker::readFlag(int32_t* value, const char* field) {
  int64_t offset = wtg_.offset();
  *value = readInt(field);
  // Editors write 0 or 1 here; only a strict walk holds other values to be a sign of a wrong
  // guess.
  if (strict() && *value != 0 && *value != 1) {
    mismatch(offset, formatMessage("%s: %d is not 0 or 1", field, *value));
  }
}

void TriggerWalker::readString(std::string* value, const char* field, std::size_t strictMax) {
  int64_t offset = wtg_.offset();
  std::size_t max = strict() ? strictMax : kAnyLength;
  // With kAnyLength a failure can only mean the file ended; with a strict limit it may also mean
  // the string is too long, told apart by left().
  if (!wtg_.readCString(value, max)) {
    if (wtg_.left() == 0) {
      mismatch(offset, formatMessage("%s: the file ends inside this string", field));
    }
    mismatch(offset, formatMessage("%s: longer than %zu bytes", field, max));
  }
  noteField(offset, field);
}


// Looks first in counts_ (given and inferred counts), then among the running guesses, and only
// then makes a new guess of 0 at this offset.
int32_t TriggerWalker::parameterCount(int32_t kind, const std::string& name, int64_t offset) {
  int32_t count = counts_.parameterCount(kind, name);
  if (count >= 0) {
    // Only the survey records pairs, keyed by kind and name with the first use's offset: with data
    // giving DoNothing one parameter where the default table has none, the text gains .function
    // action DoNothing 1.
    if (!out_ && count != builtin_.parameterCount(kind, name)) {
      recorded_.emplace(std::make_pair(kind, name), offset);
    }
    return count;
  }
  for (const Choice& choice : choices_) {
    if (choice.kind == kind && choice.name == name) return choice.count;
  }
  // Reaching here in the second walk would mean survey left a count unsettled.
  if (out_) mismatch(offset, "no count for the function");  // the survey settled every one
  // Checked in every walk, so a name with other bytes ends the search or the conversion instead of
  // being guessed.
  if (!plausibleFunctionName(name)) {
    mismatch(offset, formatMessage("the %s %s is unknown, and its name is not one of a function",
                                   kFunctionKindWords[kind], name.c_str()));
  }
  // These checks act only after the first guess, where a wrong count makes values and names be
  // read as function names.
  if (strict()) {
    // A guess gone wrong reads parameters as ECAs, and their values as
    // function names: the names of generated globals, and functions known
    // as another kind, are taken for such misreadings.
    if (name.starts_with("gg_")) {
      mismatch(offset, formatMessage("%s is the name of a generated global, not of a function",
                                     name.c_str()));
    }
    for (int32_t other = 0; other < 4; ++other) {
      if (other != kind && counts_.parameterCount(other, name) >= 0) {
        mismatch(offset, formatMessage("the %s %s is known only as another kind",
                                       kFunctionKindWords[kind], name.c_str()));
      }
    }
  }
  // The first guess starts the search's clock and sets its budget from the file's size.
  if (choices_.empty()) {
    searchStart_ = wtg_.bytesRead();
    searchBudget_ = std::max(kMinSearchBytes, kSearchBytesPerFileByte * wtg_.size());
  }
  // A new guess tries 0 parameters first; the record fields let survey go back to where it was
  // made.
  choices_.push_back({kind, name, offset, 0, record_, recordOffset_});
  return 0;
}

// Shared by both walks; in the second the .function lines go out here, after survey has settled
// every count.
void TriggerWalker::walkHeader() {
  context_.clear();
  afterTrigger_ = false;
  std::string magic;
  if (!wtg_.readBytes(4, &magic)) mismatch(0, "the file ends inside its identifier WTG!");
  if (magic != "WTG!") mismatch(0, "the file does not start with WTG!");
  version_ = readInt("version");
  // A classic version is its own format; the 1.31 versions store the format after the version.
  if (version_ == 4 || version_ == 7) {
    format_ = version_;
  } else if (isEditorVersion131(version_)) {
    int64_t offset = wtg_.offset();
    format_ = readInt("format");
    if (format_ != 4 && format_ != 7) {
      mismatch(offset, formatMessage("format: %d is not 4 or 7", format_));
    }
  } else {
    // Offset 4 is the version field, right after WTG!.
    mismatch(4, formatMessage("version: %s is not one the editors wrote (4, 7, 0x80000004 or "
                              "0x80000001)",
                              versionText(version_).c_str()));
  }
  if (out_) {
    out_->write("//\n// Warcraft 3 Triggers File\n//\n\n");
    line(0);
    line_ += ".section Triggers (" + binaryName_ + ")\n.version " + versionText(version_);
    if (!classic()) label("format", format_);
    endLine();
    // recorded_ is ordered by kind and then name, so the lines come event, condition, action,
    // call, as in .function action Twice 1 before .function call Twice 2.
    for (const auto& entry : recorded_) {
      const auto& [kind, name] = entry.first;
      line(0);
      line_ += ".function ";
      line_ += kFunctionKindWords[kind];
      line_ += ' ';
      appendName(line_, name);
      line_ += ' ';
      appendInt(counts_.parameterCount(kind, name));
      endLine();
    }
    out_->write("\n");
  }

  if (classic()) {
    // Each category takes at least a number and the zero byte of its name.
    int32_t categories = readCount("category count", 5);
    if (out_) out_->write(".categories\n");
    for (int32_t i = 0; i < categories; ++i) {
      context_ = formatMessage("category %d", i + 1);
      int32_t id = readInt("number");
      readString(&name_, "name", kStrictValueBytes);
      int32_t comment = 0;
      if (format_ == 7) readFlag(&comment, "comment");
      if (out_) {
        line(2);
        line_ += ".category ";
        appendInt(id);
        line_ += ' ';
        appendQuoted(line_, name_);
        if (format_ == 7) {
          line_ += ' ';
          appendInt(comment);
        }
        endLine();
      }
    }
    context_.clear();
    if (out_) out_->write(".endCategories\n\n");
  } else {
    // The 1.31 header stores eight blocks, each a count followed by a counted list of deleted
    // numbers, all on one .elementCount line.
    for (int block = 0; block < kCountBlocks; ++block) {
      context_ = formatMessage("element counts of %s", kCountBlockWords[block]);
      int32_t count = readInt("count");
      int32_t deleted = readCount("deleted count", 4);
      if (out_) {
        line(0);
        line_ += ".elementCount ";
        line_ += kCountBlockWords[block];
        line_ += ' ';
        appendInt(count);
        if (deleted > 0) line_ += " deleted";
      }
      for (int32_t i = 0; i < deleted; ++i) {
        int32_t id = readInt("deleted number");
        if (out_) {
          line_ += ' ';
          appendInt(id);
        }
      }
      if (out_) endLine();
    }
    context_.clear();
    if (out_) out_->write("\n");
  }

  int32_t unknown = readInt("the number before the variables");
  if (out_) {
    line(0);
    line_ += ".long ";
    appendInt(unknown);
    // With the newline endLine adds, .long is followed by a blank line.
    line_ += "\n";
    endLine();
  }

  int32_t variables = readCount("variable count", 10);
  if (out_) out_->write(".variables\n");
  std::string type;
  std::string value;
  for (int32_t i = 0; i < variables; ++i) {
    context_ = formatMessage("variable %d", i + 1);
    readString(&name_, "name", kStrictValueBytes);
    readString(&type, "type", kStrictValueBytes);
    int32_t u1 = readInt("u1");
    int32_t isArray;
    readFlag(&isArray, "isArray");
    // Only format 7 stores an array size; format 4 variables show no size label.
    int32_t size = format_ == 7 ? readInt("size") : 0;
    int32_t isInited;
    readFlag(&isInited, "isInited");
    readString(&value, "value", kStrictValueBytes);
    int32_t id = 0;
    int32_t parent = 0;
    if (!classic()) {
      id = readInt("id");
      parent = readInt("parent");
    }
    if (out_) {
      line(2);
      line_ += ".variable ";
      appendName(line_, name_);
      line_ += " type ";
      appendName(line_, type);
      label("u1", u1);
      label("isArray", isArray);
      if (format_ == 7) label("size", size);
      label("isInited", isInited);
      line_ += " value ";
      appendQuoted(line_, value);
      if (!classic()) {
        label("id", id);
        label("parent", parent);
      }
      endLine();
    }
  }
  context_.clear();
  if (out_) out_->write(".endVariables\n\n");

  // The custom text file is read only in the second walk; the survey never touches it.
  if (out_) readCustomHeader();

  // Both walks stop the header here; the records are walked by the caller, one index at a time.
  recordCount_ = readCount(classic() ? "trigger count" : "element count", 4);
  if (out_) out_->write(classic() ? ".triggers\n" : ".elements\n");
}

void TriggerWalker::walkRecord(int64_t index) {
  // Noted for survey: a guess made while walking this record restarts the walk at this record.
  record_ = index;
  recordOffset_ = wtg_.offset();
  if (classic()) {
    context_ = formatMessage("trigger %lld", static_cast<long long>(index + 1));
    walkTriggerBody(0, index);
    return;
  }
  context_ = formatMessage("element %lld", static_cast<long long>(index + 1));
  int64_t offset = wtg_.offset();
  int32_t classifier = readInt("classifier");
  const char* tag = elementTag(classifier);
  // Only the seven classifiers elementTag knows are read; the unknown count block has no element
  // form.
  if (!tag) {
    mismatch(offset, formatMessage("classifier: %d is none of 1, 2, 4, 8, 16, 32 and 64",
                                   classifier));
  }
  if (isTriggerLike(classifier)) {
    walkTriggerBody(classifier, index);
    // The next element that is not trigger-like will start with a blank line to part it from the
    // trigger's lines.
    afterTrigger_ = true;
    return;
  }
  if (out_ && afterTrigger_) out_->write("\n");
  afterTrigger_ = false;
  int32_t id = readInt("id");
  readString(&name_, "name", kStrictValueBytes);
  // A variable reference stores an id, a name and a parent only.
  if (classifier == kVariableRefElement) {
    int32_t parent = readInt("parent");
    if (out_) {
      line(2);
      line_ += tag;
      line_ += ' ';
      appendInt(id);
      line_ += ' ';
      appendQuoted(line_, name_);
      label("parent", parent);
      endLine();
    }
    return;
  }
  int32_t comment = 0;
  // Root, library and category elements store a comment flag in format 7, then expanded and
  // parent.
  if (format_ == 7) readFlag(&comment, "comment");
  int32_t expanded;
  readFlag(&expanded, "expanded");
  int32_t parent = readInt("parent");
  if (out_) {
    line(2);
    line_ += tag;
    line_ += ' ';
    appendInt(id);
    line_ += ' ';
    appendQuoted(line_, name_);
    if (format_ == 7) {
      line_ += ' ';
      appendInt(comment);
    }
    label("expanded", expanded);
    label("parent", parent);
    endLine();
  }
}

void TriggerWalker::walkTriggerBody(int32_t classifier, int64_t index) {
  readString(&name_, "name", kStrictValueBytes);
  context_ = formatMessage("%s %lld ", classic() ? "trigger" : "element",
                           static_cast<long long>(index + 1));
  appendQuoted(context_, name_);
  // Descriptions take any length even in a strict walk.
  readString(&description_, "description", kAnyLength);
  int32_t comment = 0;
  if (format_ == 7) readFlag(&comment, "comment");
  int32_t id = classic() ? 0 : readInt("id");
  int32_t enabled, custom, initiallyOff, mapInit;
  readFlag(&enabled, "enable");
  readFlag(&custom, "custom");
  readFlag(&initiallyOff, "initiallyOff");
  readFlag(&mapInit, "mapInit");
  int32_t parent = readInt(classic() ? "category" : "parent");
  // Each ECA takes at least its kind, the zero byte of its name and its enable flag.
  int32_t ecas = readCount("ECA count", 9);
  if (out_) {
    out_->write("\n");
    line(2);
    line_ += classic() ? ".trigger" : elementTag(classifier);
    line_ += ' ';
    appendQuoted(line_, name_);
    if (format_ == 7) label("comment", comment);
    if (!classic()) label("id", id);
    label("enable", enabled);
    label("custom", custom);
    label("initiallyOff", initiallyOff);
    label("mapInit", mapInit);
    label(classic() ? "category" : "parent", parent);
    endLine();
    line(2);
    line_ += ".description ";
    appendLongValue(line_, description_);
    endLine();
  }
  // The ECAs of a trigger that is not a script are shown even when there are
  // none, as the editor shows an empty list.
  bool showECAs = ecas > 0 || (custom == 0 && classifier != kCommentElement);
  if (out_ && showECAs) out_->write("  .ECAs\n");
  for (int32_t i = 0; i < ecas; ++i) walkECA(4, false);
  if (out_ && showECAs) out_->write("  .endECAs\n");
  // Every trigger and custom text trigger takes one custom text in file order, keeping the texts
  // in step with them; comments take none.
  if (out_ && classifier != kCommentElement) writeTriggerText(2);
}

void TriggerWalker::walkECA(int indent, bool child) {
  int64_t offset = wtg_.offset();
  // The guard counts levels of ECAs and parameters together and fails past the nesting limit, at
  // the walk's offset.
  NestingGuard<TriggerWalker> level(*this);
  // Checked at each ECA and parameter, so a search that reads on and on ends once past its budget.
  if (strict() && wtg_.bytesRead() - searchStart_ > searchBudget_) throw SearchTooLong{};
  int32_t kind = readInt("ECA kind");
  // Checked in every walk: a file with an ECA kind of 7 before any unknown function fails with its
  // own message, not a search's.
  if (kind < 0 || kind > 2) {
    mismatch(offset, formatMessage("ECA kind: %d is not 0 (event), 1 (condition) or 2 (action)",
                                   kind));
  }
  int32_t branch = 0;
  if (child) {
    int64_t branchOffset = wtg_.offset();
    branch = readInt("branch");
    if (strict() && (branch < 0 || branch > 2)) {
      mismatch(branchOffset, formatMessage("branch: %d is not 0, 1 or 2", branch));
    }
  }
  int64_t nameOffset = wtg_.offset();
  std::string name;
  readString(&name, "function name", kStrictNameBytes);
  int32_t enabled;
  readFlag(&enabled, "enable");
  // May be a guess; a wrong one makes the following reads fail and survey try the next count.
  int32_t count = parameterCount(kind, name, nameOffset);
  if (out_) {
    line(indent);
    line_ += kECAKindWords[kind];
    line_ += ' ';
    appendInt(branch);
    line_ += ' ';
    appendName(line_, name);
    label("enable", enabled);
    endLine();
  }
  for (int32_t i = 0; i < count; ++i) walkParameter(indent + 2);
  if (format_ == 7) {
    // Format 7 stores nested ECAs after the parameters; each takes at least kind, branch, name and
    // enable.
    int32_t children = readCount("child ECA count", 13);
    for (int32_t i = 0; i < children; ++i) walkECA(indent + 2, true);
  }
  if (out_) {
    line(indent);
    line_ += ".endECA";
    endLine();
  }
}

// A parameter is its kind, value and has-call flag; a call's kind, name, enable, parameters and
// format 7 ECA count follow when the flag is set, and an index parameter follows when the
// array-index flag is not 0.
void TriggerWalker::walkParameter(int indent) {
  int64_t offset = wtg_.offset();
  NestingGuard<TriggerWalker> level(*this);
  if (strict() && wtg_.bytesRead() - searchStart_ > searchBudget_) throw SearchTooLong{};
  int32_t kind = readInt("parameter kind");
  // Kind -1 is written with the missing-parameter word; 0 to 3 index kParameterKindWords.
  if (kind < -1 || kind > 3) {
    mismatch(offset, formatMessage("parameter kind: %d is not -1 to 3", kind));
  }
  std::string value;
  readString(&value, "parameter value", kStrictValueBytes);
  int64_t hasCallOffset = wtg_.offset();
  int32_t hasCall = readInt("has call");
  // Editors set has call exactly when the kind is 2; a strict walk takes anything else as a wrong
  // guess.
  if (strict() && hasCall != (kind == 2 ? 1 : 0)) {
    mismatch(hasCallOffset, formatMessage("has call: %d where the parameter kind is %d", hasCall,
                                          kind));
  }
  int32_t arrayIndex = 0;
  if (!hasCall) {
    readFlag(&arrayIndex, "has array index");
  } else if (const CallOddity* oddity = out_ ? oddityAt(offset) : nullptr) {
    arrayIndex = oddity->arrayIndex;
  }
  // A variable parameter with index flag 1 is written with the array word and needs no index
  // label; any other nonzero flag is written as index N.
  bool array = kind == 1 && hasCall == 0 && arrayIndex == 1;
  if (out_) {
    line(indent);
    line_ += ".param ";
    if (array) {
      line_ += kArrayParameterWord;
    } else {
      line_ += kind < 0 ? kMissingParameterWord : kParameterKindWords[kind];
    }
    line_ += ' ';
    appendLongValue(line_, value);
    line_ += ' ';
    appendInt(hasCall);
  }
  if (hasCall) {
    int64_t kindOffset = wtg_.offset();
    int32_t callKind = readInt("call kind");
    if (callKind < 0 || callKind > 3) {
      mismatch(kindOffset, formatMessage("call kind: %d is not 0 to 3", callKind));
    }
    int64_t nameOffset = wtg_.offset();
    std::string name;
    readString(&name, "call name", kStrictNameBytes);
    int32_t enabled;
    readFlag(&enabled, "call enable");
    int32_t count = parameterCount(callKind, name, nameOffset);
    bool hasECAs = false;
    if (out_) {
      // The ecas word on the line tells the reader back that callECAs lines follow the call's
      // parameters.
      if (const CallOddity* oddity = oddityAt(offset)) hasECAs = oddity->hasECAs;
      line_ += ' ';
      appendInt(callKind);
      line_ += ' ';
      appendLongValue(line_, name);
      line_ += ' ';
      appendInt(enabled);
      if (hasECAs) {
        line_ += ' ';
        line_ += kCallECAsWord;
      }
      if (arrayIndex != 0) label(kIndexWord, arrayIndex);
      endLine();
    }
    for (int32_t i = 0; i < count; ++i) walkParameter(indent + 2);
    int32_t children = 0;
    if (format_ == 7) {
      int64_t childOffset = wtg_.offset();
      children = readCount("call ECA count", 13);
      // Editors store no ECAs in calls; a strict walk rejects them as a sign of a wrong guess.
      if (strict() && children != 0) {
        mismatch(childOffset, formatMessage("call ECA count: %d is not 0", children));
      }
      if (out_ && children > 0) {
        line(indent + 2);
        line_ += ".callECAs";
        endLine();
      }
      for (int32_t i = 0; i < children; ++i) walkECA(indent + 4, true);
      if (out_ && children > 0) {
        line(indent + 2);
        line_ += ".endCallECAs";
        endLine();
      }
    }
    readFlag(&arrayIndex, "has array index");
    // Pushed after the call's inner parameters, so an inner call's oddity comes before the outer
    // one's; survey sorts them by offset at its end.
    if (!out_ && (children != 0 || arrayIndex != 0)) {
      oddities_.push_back({offset, children != 0, arrayIndex});
    }
  } else if (out_) {
    if (arrayIndex != 0 && !array) label(kIndexWord, arrayIndex);
    endLine();
  }
  // The index parameter follows for any nonzero flag; the lossless test uses a flag of 2.
  if (arrayIndex != 0) walkParameter(indent + 2);
}

void TriggerWalker::warnSettled(const Choice& choice) {
  // As in "offset 55: the action MyAction is unknown; it takes 3 parameters, the count with which
  // the file reads exactly to its end".
  warn_(formatMessage("offset %lld: the %s %s is unknown; it takes %d parameter%s, the count with "
                      "which the file reads exactly to its end",
                      static_cast<long long>(choice.offset), kFunctionKindWords[choice.kind],
                      choice.name.c_str(), choice.count, choice.count == 1 ? "" : "s"));
}

// A depth-first search over the guessed counts: on a mismatch the latest guess is raised and the
// walk restarts at its record; a guess past kMaxInferredCount is dropped and the one before it
// raised instead.
void TriggerWalker::survey() {
  try {
    walkHeader();
  } catch (const Mismatch& failure) {
    throw ConversionFailure(offsetText(failure.offset) + ": " + failure.problem);
  }
  int64_t index = 0;
  // Of the guesses that ran out of counts, the one made farthest into the
  // file: the message names it.
  std::optional<Choice> exhausted;
  for (;;) {
    try {
      for (; index < recordCount_; ++index) walkRecord(index);
      context_.clear();
      // With a guess the file must end right after the last record; without one, bytes left there
      // are kept as .tail lines, as when the default DoNothing leaves 50 bytes.
      if (strict() && wtg_.left() != 0) {
        mismatch(wtg_.offset(), formatMessage("%lld bytes after the last element",
                                              static_cast<long long>(wtg_.left())));
      }
      break;
    } catch (const SearchTooLong&) {
      const Choice& choice = choices_.front();
      throw ConversionFailure(formatMessage(
          "cannot infer the parameter count of %s %s at offset %lld: the search read more than "
          "%lld bytes of the file without finding a count with which it reads to its end",
          kFunctionKindWords[choice.kind], choice.name.c_str(),
          static_cast<long long>(choice.offset), static_cast<long long>(searchBudget_)));
    } catch (const Mismatch& failure) {
      // Without a guess the failure is the file's own, told as it is.
      if (choices_.empty()) {
        throw ConversionFailure(offsetText(failure.offset) + ": " + failure.problem);
      }
      for (;;) {
        Choice& choice = choices_.back();
        if (choice.count < kMaxInferredCount) {
          // Guesses made after this one were already popped, and re-walking its record finds
          // earlier guesses of the same record in choices_ with their counts.
          ++choice.count;
          index = choice.record;
          wtg_.seek(choice.recordOffset);
          // Oddities are pushed in record order, so those of the restart record and later ones are
          // all at the back.
          while (!oddities_.empty() && oddities_.back().offset >= choice.recordOffset) {
            oddities_.pop_back();
          }
          // Pairs first met in the walk being undone are dropped; the rewalk records them again if
          // it meets them.
          std::erase_if(recorded_, [&](const auto& entry) {
            return entry.second >= choice.recordOffset;
          });
          break;
        }
        // Of the exhausted guesses, the one farthest into the file is named in the failure.
        if (!exhausted || choice.offset > exhausted->offset) exhausted = choice;
        choices_.pop_back();
        if (choices_.empty()) {
          throw ConversionFailure(formatMessage(
              "cannot infer the parameter count of %s %s at offset %lld: no count from 0 to %d "
              "lets the file read exactly to its end",
              kFunctionKindWords[exhausted->kind], exhausted->name.c_str(),
              static_cast<long long>(exhausted->offset), kMaxInferredCount));
        }
      }
    }
  }
  // Sorted by offset so the warnings and the inferred counts follow the file's order.
  std::sort(choices_.begin(), choices_.end(),
            [](const Choice& a, const Choice& b) { return a.offset < b.offset; });
  for (const Choice& choice : choices_) {
    counts_.set(choice.kind, choice.name, choice.count);
    recorded_.emplace(std::make_pair(choice.kind, choice.name), choice.offset);
    warnSettled(choice);
  }
  summary_.inferred = static_cast<int>(choices_.size());
  // Empty choices_ makes strict() false for the later walks, which read with the settled counts in
  // counts_.
  choices_.clear();
  // The first walk notes them after a call's parameters, the second looks
  // them up before.
  std::sort(oddities_.begin(), oddities_.end(),
            [](const CallOddity& a, const CallOddity& b) { return a.offset < b.offset; });
}

// The second walk: the custom texts left after the last trigger become .extraCustomText lines,
// then each file's tail bytes go out as hex lines.
void TriggerWalker::write(const std::string& binaryName) {
  binaryName_ = binaryName;
  wtg_.seek(0);
  out_ = std::make_unique<TextWriter>(text_);
  try {
    walkHeader();
    for (int64_t index = 0; index < recordCount_; ++index) walkRecord(index);
  } catch (const Mismatch& failure) {
    throw ConversionFailure(offsetText(failure.offset) + ": " + failure.problem);
  }
  context_.clear();
  if (wct_) {
    // Only a wct with more texts than triggers gets here with texts left; any remaining bytes
    // become its tail.
    while (readCustomText(&customBytes_)) {
      line(2);
      line_ += ".extraCustomText ";
      appendStoredText(line_, customBytes_);
      endLine();
    }
    writeTail(*wct_, ".customTextTail", &summary_.customTailBytes);
  }
  out_->write(classic() ? "\n.endTriggers\n" : "\n.endElements\n");
  writeTail(wtg_, ".tail", &summary_.tailBytes);
  out_->write("\n.endSection Triggers (" + binaryName + ")\n\n");
  // The writer is checked once at the end; a failed flush fails the conversion.
  if (!out_->flush()) throw ConversionFailure("the text could not be written");

  summary_.description = "Triggers version " + versionText(version_);
  if (!classic()) summary_.description += formatMessage(" format %d", format_);
  if (wct_) {
    summary_.description += ", custom text version " + versionText(customVersion_);
    if (isEditorVersion131(customVersion_)) {
      summary_.description += formatMessage(" format %d", customFormat_);
    }
  } else {
    summary_.description += ", no custom text file";
  }
}

// Writes the unread bytes kTailLineBytes to a line, after one blank line: 70 bytes make lines of
// 32, 32 and 6, and count grows by 70.
void TriggerWalker::writeTail(SeekableReader& reader, const char* tag, int64_t* count) {
  std::string bytes;
  bool first = true;
  while (reader.left() > 0) {
    bytes.clear();
    reader.readBytes(static_cast<std::size_t>(std::min(kTailLineBytes, reader.left())), &bytes);
    if (first) out_->write("\n");
    first = false;
    line(0);
    line_ += tag;
    line_ += ' ';
    appendHex(line_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    endLine();
    *count += static_cast<int64_t>(bytes.size());
  }
}

// Custom text failures name the custom text file and its offset.
void TriggerWalker::customFailure(const std::string& problem) {
  throw ConversionFailure("war3map.wct: " + offsetText(wct_->offset()) + ": " + problem);
}

void TriggerWalker::readCustomHeader() {
  if (!wct_) {
    out_->write(".customTextFile none\n\n");
    return;
  }
  int32_t value;
  if (!wct_->readInt32(&customVersion_)) customFailure("version: the file ends inside this field");
  line(0);
  line_ += ".customTextFile version " + versionText(customVersion_);
  if (isEditorVersion131(customVersion_)) {
    if (!wct_->readInt32(&customFormat_)) customFailure("format: the file ends inside this field");
    if (!isCustomFileFormat(customFormat_)) {
      // Moves back to the format field so the message's offset points at it.
      wct_->seek(wct_->offset() - 4);
      customFailure(formatMessage("format: %d is not 0 or 1", customFormat_));
    }
    label("format", customFormat_);
  } else if (!isCustomFileVersion(customVersion_)) {
    wct_->seek(0);
    customFailure(formatMessage("version: %s is not one the editors wrote (0, 1, 0x80000004 or "
                                "0x80000001)",
                                versionText(customVersion_).c_str()));
  }
  endLine();
  if (customFileHasComment(customVersion_, customFormat_)) {
    if (!wct_->readCString(&customBytes_, kAnyLength)) {
      customFailure("comment: the file ends inside this string");
    }
    line(0);
    line_ += ".commonCustomComment ";
    appendLongValue(line_, customBytes_);
    endLine();
    // The common text is read as a counted text of its own; the step from -1 to 0 names it "common
    // text".
    customText_ = -1;  // the common text is read as a text of its own
    customCounted_ = true;
    customTextsLeft_ = 1;
    readCustomText(&customBytes_);
    line(0);
    line_ += ".commonCustomText ";
    appendStoredText(line_, customBytes_);
    endLine();
  }
  // Only 0x80000004 stores no count; its texts run to the end of the file.
  customCounted_ = customFileCountsTexts(customVersion_);
  customText_ = 0;
  if (customCounted_) {
    if (!wct_->readInt32(&value)) customFailure("text count: the file ends inside this field");
    // Each text takes at least its four-byte length, so the count is bounded by left() / 4.
    if (value < 0 || value > wct_->left() / 4) {
      wct_->seek(wct_->offset() - 4);
      customFailure(formatMessage("text count: %d is not 0 to the %lld the bytes left can hold",
                                  value, static_cast<long long>(wct_->left() / 4)));
    }
    customTextsLeft_ = value;
  }
  out_->write("\n");
}

bool TriggerWalker::readCustomText(std::string* bytes) {
  bytes->clear();
  if (!wct_) return false;
  // A counted file stops when its count is used up; an uncounted one stops once a text failed to
  // fit.
  if (customCounted_ ? customTextsLeft_ == 0 : customEnded_) return false;
  ++customText_;
  std::string what = customText_ > 0 ? formatMessage("text %lld", static_cast<long long>(customText_))
                                      : std::string("common text");
  int32_t length;
  int64_t start = wct_->offset();
  // A text fits when a whole length can be read, is not negative and leaves enough bytes for the
  // text.
  bool fits = wct_->readInt32(&length) && length >= 0 && length <= wct_->left();
  if (!customCounted_) {
    // Texts run to the end of the file; what does not read as one is the
    // file's tail.
    if (!fits) {
      // In an uncounted file the bytes that make no text stay unread and become the tail: three
      // bytes left cannot even hold a length, so all three go to .customTextTail.
      wct_->seek(start);
      customEnded_ = true;
      return false;
    }
  } else if (!fits) {
    wct_->seek(start);
    if (wct_->left() < 4) customFailure(what + ": length: the file ends inside this field");
    customFailure(what + formatMessage(": length: %d is not 0 to the %lld bytes left", length,
                                       static_cast<long long>(wct_->left() - 4)));
  }
  --customTextsLeft_;
  wct_->readBytes(static_cast<std::size_t>(length), bytes);
  return true;
}

void TriggerWalker::writeTriggerText(int indent) {
  if (!wct_) return;
  line(indent);
  line_ += ".customText ";
  // A trigger past the last text gets .customText absent; a text of length 0 gets no line.
  if (!readCustomText(&customBytes_)) {
    line_ += "absent";
  } else if (customBytes_.empty()) {
    return;
  } else {
    appendStoredText(line_, customBytes_);
  }
  endLine();
}

// Runs a full survey first so the counts are settled, then a silent walk from offset 0 that stops
// after the record in which watched_ gets set.
std::string TriggerWalker::fieldAt(int64_t offset) {
  survey();
  wtg_.seek(0);
  watch_ = offset;
  try {
    walkHeader();
    // The walk is not strict, since survey cleared its guesses, so it reads as the second walk
    // would.
    for (int64_t index = 0; index < recordCount_ && watched_.empty(); ++index) walkRecord(index);
  } catch (const Mismatch&) {
    // The walk names no field past where it stopped.
  }
  return watched_;
}

EditorTriggersSummary TriggerWalker::convert(const std::string& binaryName) {
  survey();
  write(binaryName);
  return summary_;
}

}  // namespace

// The walker writes nothing and reads no custom text; a file whose counts cannot be settled yields
// "".
std::string editorTriggersFieldAt(FILE* wtg, int64_t offset, const TriggerData& data) {
  auto walker = std::make_unique<TriggerWalker>(wtg, nullptr, nullptr, data,
                                                [](const std::string&) {});
  try {
    return walker->fieldAt(offset);
  } catch (const ConversionFailure&) {
    return "";
  }
}

EditorTriggersSummary editorTriggersToText(FILE* wtg, FILE* wct, FILE* text,
                                           const std::string& binaryName,
                                           const TriggerData& data,
                                           const std::function<void(const std::string&)>& warn) {
  // Any failure reaches the caller as a ConversionFailure, after survey or during write.
  auto walker = std::make_unique<TriggerWalker>(wtg, wct, text, data, warn);
  return walker->convert(binaryName);
}
