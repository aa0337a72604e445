// Binary layouts described as data, with the editor text form they give.
//
// A file kind is a Layout: its names and a root Record. A Record lists its
// entries in file order, as the layout tables of the file formats read:
// the fields, each with the condition that selects it (a version, a value
// read before it), the lists and groups of records nested in it, and the
// text lines the fields are printed on. One reader (layout_to_text.h) and
// one writer (text_to_layout.h) walk every layout, so a format is its table
// and a new version is a new condition, not new code.
//
// The text form of a record: its fields, in file order, on the lines its
// Line entries open ("  .tree LTlt variation 0 loc 1.500000 ..."), each
// value after its label word when it has one; then the records of its lists
// and groups, in file order: a list's records indented one step further, a
// group's fields at the record's own depth. A list's count is not printed:
// it is the number of records in the text. A list without an opening and
// closing tag runs for as long as the lines carry its record's tag. Values
// use the forms of lossless_text.h, so every byte comes back.
//
// The writer settles a record's conditions and lines before it reads the
// records of its lists, so a condition never tests a value read inside a
// list or group before it, and a list that may end the file (mayEndHere)
// is followed by no field of its record.
//
//   constexpr Entry kItemEntries[] = {
//       line(".item"), id().named("item id"), i32("chance")};
//   constexpr Record kItem{"item", kItemEntries};
#ifndef FRAMEWORK_LAYOUT_H_
#define FRAMEWORK_LAYOUT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace layout {

// Values a walk keeps for the conditions: the header's versions, a choice
// such as the skin identifier, the kind of the record being read. Each
// layout names its own slots.
constexpr int kSlotCount = 8;
using Slots = std::array<int32_t, kSlotCount>;
// True when the entry is in the file; nullptr means always.
using Condition = bool (*)(const Slots&);

struct Record;

enum class EntryKind : uint8_t {
  kLine,    // opens a text line; name is its tag
  kInt32,   // 4 bytes, little-endian two's complement
  kUInt32,  // 4 bytes, printed unsigned (flags, bit masks)
  kInt24,   // 3 bytes, little-endian two's complement
  kByte,    // 1 byte, 0..255
  kReal,    // 4 bytes, IEEE single
  kId,      // 4 raw bytes
  kString,  // bytes up to and including a zero byte
  kEnum,    // an int32 written as one of names when it indexes one, else a number
  kMagic,   // the four bytes of name, checked, not in the text
  kChoice,  // not in the file: a choice of layout, one of names, kept in the text
  kArray,   // an int32 count, then that many values of element, to the line's end
  kRepeat,  // as many values of element as the slot holds
  kList,    // an int32 count, then that many records
  kGroup,   // one record, no count
};

struct Entry {
  EntryKind kind;
  // Line: the tag. Field: its name in messages (the label by default).
  // Magic: the four bytes.
  const char* name = nullptr;
  // The word printed before the value, or nullptr for none.
  const char* label = nullptr;
  // The length of the label, or of the tag of a line.
  uint8_t labelSize = 0;
  // A blank and the label, when they fit: copied whole, which is faster
  // than a copy of the label's own length.
  char blankAndLabel[16] = {};
  Condition condition = nullptr;
  // Scalars: the slot that receives the value; kArray: the slot that
  // receives the count; kRepeat and kChoice: the slot read.
  int8_t slot = -1;
  EntryKind element = EntryKind::kInt32;  // kArray, kRepeat
  const Record* record = nullptr;         // kList, kGroup
  const char* open = nullptr;             // kList: a line before the records
  const char* close = nullptr;            // kList: a line after them
  bool spaced = false;                    // kList: a blank line before each record
  // kList: the file may end where the count starts (fewer than four bytes
  // left); the text then says ".truncated" and the walk stops.
  bool mayEnd = false;
  const char* const* names = nullptr;  // kEnum, kChoice: ended by nullptr
  // A scalar with a slot: the values the layouts know, checked once the
  // slot holds the value ("7 or 8" says which in messages).
  Condition valid = nullptr;
  const char* validValues = nullptr;

 private:
  // Defined before the setters below use it: clang cannot evaluate a
  // member template in a constant expression when its definition follows
  // the constexpr function that calls it.
  template <typename T>
  constexpr Entry with(T Entry::*member, T value) const {
    Entry copy = *this;
    copy.*member = value;
    return copy;
  }

 public:
  constexpr Entry when(Condition c) const { return with(&Entry::condition, c); }
  constexpr Entry named(const char* n) const { return with(&Entry::name, n); }
  constexpr Entry into(int s) const { return with(&Entry::slot, static_cast<int8_t>(s)); }
  constexpr Entry opened(const char* tag) const { return with(&Entry::open, tag); }
  constexpr Entry closed(const char* tag) const { return with(&Entry::close, tag); }
  constexpr Entry withSpacing() const { return with(&Entry::spaced, true); }
  constexpr Entry mayEndHere() const { return with(&Entry::mayEnd, true); }
  constexpr Entry accepting(Condition c, const char* values) const {
    return with(&Entry::valid, c).with(&Entry::validValues, values);
  }

  constexpr bool isScalar() const {
    return kind != EntryKind::kLine && kind != EntryKind::kList && kind != EntryKind::kGroup &&
           kind != EntryKind::kMagic && kind != EntryKind::kChoice;
  }
  constexpr bool isChild() const { return kind == EntryKind::kList || kind == EntryKind::kGroup; }
};

struct Record {
  const char* name;  // in messages: "tree", "item set"
  const Entry* entries;
  int count;

  template <std::size_t N>
  constexpr Record(const char* name, const Entry (&entries)[N])
      : name(name), entries(entries), count(static_cast<int>(N)) {}

  // The tag of the record's first line, which tells its records apart in a
  // list.
  const char* tag() const;
};

// The entries, one function each, so that a table reads like the layout.
constexpr uint8_t lengthOf(const char* text) {
  uint8_t length = 0;
  while (text && text[length]) ++length;
  return length;
}
constexpr Entry field(EntryKind kind, const char* label) {
  Entry e{kind, label, label, lengthOf(label)};
  if (label && e.labelSize < sizeof e.blankAndLabel) {
    e.blankAndLabel[0] = ' ';
    for (int i = 0; i < e.labelSize; ++i) e.blankAndLabel[i + 1] = label[i];
  }
  return e;
}
constexpr Entry line(const char* tag) { return {EntryKind::kLine, tag, nullptr, lengthOf(tag)}; }
constexpr Entry i32(const char* label = nullptr) { return field(EntryKind::kInt32, label); }
constexpr Entry u32(const char* label = nullptr) { return field(EntryKind::kUInt32, label); }
constexpr Entry i24(const char* label = nullptr) { return field(EntryKind::kInt24, label); }
constexpr Entry byte(const char* label = nullptr) { return field(EntryKind::kByte, label); }
constexpr Entry real(const char* label = nullptr) { return field(EntryKind::kReal, label); }
constexpr Entry id(const char* label = nullptr) { return field(EntryKind::kId, label); }
constexpr Entry string(const char* label = nullptr) { return field(EntryKind::kString, label); }
constexpr Entry enumeration(const char* label, const char* const* names) {
  Entry e = field(EntryKind::kEnum, label);
  e.names = names;
  return e;
}
constexpr Entry magic(const char* bytes) { return {EntryKind::kMagic, bytes}; }
constexpr Entry choice(const char* label, int slot, const char* const* names) {
  Entry e = field(EntryKind::kChoice, label);
  e.slot = static_cast<int8_t>(slot);
  e.names = names;
  return e;
}
constexpr Entry array(const char* label, EntryKind element) {
  Entry e = field(EntryKind::kArray, label);
  e.element = element;
  return e;
}
constexpr Entry repeat(const char* label, EntryKind element, int countSlot) {
  Entry e = field(EntryKind::kRepeat, label);
  e.element = element;
  e.slot = static_cast<int8_t>(countSlot);
  return e;
}
constexpr Entry list(const Record& record) {
  Entry e{EntryKind::kList, record.name};
  e.record = &record;
  return e;
}
constexpr Entry group(const Record& record) {
  Entry e{EntryKind::kGroup, record.name};
  e.record = &record;
  return e;
}

// What a file needs besides its binary contents: the choices that the file
// itself cannot settle before it is read.
struct FileContext {
  // The first bytes of the file (up to 64).
  std::string head;
  // The game version of the map's war3map.w3i (major * 100 + minor), or -1
  // when there is none or it does not say.
  int gameVersion = -1;
};

struct Layout {
  const char* title;       // "// Warcraft 3 <title> File"
  const char* section;     // the word after .section and .endSection
  const char* binaryName;  // the map's file name, "war3map.doo"
  const char* textName;    // the text file's usual name, "Doodads.txt"
  const Record* root;
  // Sets the slots a kind fixes before the walk (nullptr: none).
  void (*preset)(Slots&) = nullptr;
  // For a layout whose root has a choice entry: the value to try first for
  // a file (the others are tried when it does not read exactly to the end).
  // nullptr: the first value.
  int (*preferredChoice)(const FileContext&) = nullptr;
};

// Where a walk of a layout is, for its messages: the records it is in,
// "tree 17, item set 2".
class RecordPath {
 public:
  // index: 1-based in a list; 0 for a group, which has no number.
  void enter(const char* record, int64_t index) { steps_.push_back({record, index}); }
  void leave() { steps_.pop_back(); }
  // "" at the top.
  std::string text() const;

 private:
  struct Step {
    const char* record;
    int64_t index;
  };
  std::vector<Step> steps_;
};

// The choice entry of the layout's root (what the file's header cannot
// tell), or nullptr when it has none.
const Entry* choiceOf(const Layout& layout);
// The number of values of a choice entry, or of the names of an enumeration.
int nameCount(const char* const* names);

}  // namespace layout

#endif  // FRAMEWORK_LAYOUT_H_
