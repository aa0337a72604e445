// The versions, element kinds and words of the trigger text that both
// directions of w3text's trigger converter share (doc/triggers.md).
#ifndef FORMATS_TRIGGERS_EDITOR_TRIGGER_WORDS_H_
#define FORMATS_TRIGGERS_EDITOR_TRIGGER_WORDS_H_

#include <cstdint>
#include <string>

// The trigger and custom text files of the 1.31 and later editors, and of
// the 1.31 test release (same layouts, but the custom text file counts its
// texts).
inline constexpr int32_t kVersion131 = static_cast<int32_t>(0x80000004u);
inline constexpr int32_t kVersion131Test = static_cast<int32_t>(0x80000001u);

inline bool isEditorVersion131(int32_t version) {
  return version == kVersion131 || version == kVersion131Test;
}

// The header of the custom text file: the 1.31 forms store a format (0 or
// 1) after the version; version 1 and format 1 hold the map's comment and
// common text; every form but 0x80000004 counts the texts that follow.
inline bool isCustomFileVersion(int32_t version) {
  return version == 0 || version == 1 || isEditorVersion131(version);
}
inline bool isCustomFileFormat(int32_t format) { return format == 0 || format == 1; }
inline bool customFileHasComment(int32_t version, int32_t format) {
  return isEditorVersion131(version) ? format == 1 : version == 1;
}
inline bool customFileCountsTexts(int32_t version) { return version != kVersion131; }

// "7", "0x80000004".
inline std::string versionText(int32_t version) {
  if (version >= 0) return std::to_string(version);
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) {
    text += kDigits[(static_cast<uint32_t>(version) >> shift) & 15];
  }
  return text;
}

// What an element of the 1.31 tree is: the number stored before it.
enum ElementClassifier : int32_t {
  kRootElement = 1,
  kLibraryElement = 2,
  kCategoryElement = 4,
  kTriggerElement = 8,
  kCommentElement = 16,
  kCustomTextTriggerElement = 32,
  kVariableRefElement = 64,
};

// The eight blocks of element counts, in the order of the file: the
// classifier of each and its word on the .elementCount line. No element of
// classifier 128 is known.
inline constexpr int kCountBlocks = 8;
inline constexpr const char* kCountBlockWords[kCountBlocks] = {
    "root", "library", "category", "trigger", "comment", "customTextTrigger", "variableRef",
    "unknown"};

// The tag of an element's line, or nullptr for a classifier no editor writes.
inline const char* elementTag(int32_t classifier) {
  switch (classifier) {
    case kRootElement: return ".root";
    case kLibraryElement: return ".library";
    case kCategoryElement: return ".category";
    case kTriggerElement: return ".trigger";
    case kCommentElement: return ".comment";
    case kCustomTextTriggerElement: return ".customTextTrigger";
    case kVariableRefElement: return ".variableRef";
    default: return nullptr;
  }
}

// Elements with a trigger's body; the first and the last take a custom text.
inline bool isTriggerLike(int32_t classifier) {
  return classifier == kTriggerElement || classifier == kCommentElement ||
         classifier == kCustomTextTriggerElement;
}

// The kinds of functions, by the kind stored before an ECA's or a call's
// name, as the .function lines and the messages name them.
inline constexpr const char* kFunctionKindWords[4] = {"event", "condition", "action", "call"};

// The parameter of a call that holds ECAs, and the lines around them.
inline constexpr const char kCallECAsWord[] = "ecas";
// The array index of a parameter whose kind and call the "array" word does
// not cover.
inline constexpr const char kIndexWord[] = "index";

#endif  // FORMATS_TRIGGERS_EDITOR_TRIGGER_WORDS_H_
