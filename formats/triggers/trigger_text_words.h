// The words of the trigger text that name the kind of an ECA and of a
// parameter, for both directions: triggers2txt prints them for the kinds the
// trigger file stores, txt2triggers reads them back into those kinds.
#ifndef FORMATS_TRIGGERS_TRIGGER_TEXT_WORDS_H_
#define FORMATS_TRIGGERS_TRIGGER_TEXT_WORDS_H_

// The tag that opens an ECA's line, by the ECA's kind (0 event, 1 condition,
// 2 action).
inline constexpr const char* kECAKindWords[] = {".event", ".condition", ".action"};

// The word after ".param", by the parameter's kind (0 preset, 1 variable,
// 2 function, 3 string).
inline constexpr const char* kParameterKindWords[] = {"preset", "variable", "function",
                                                      "string"};
// A parameter of kind -1.
inline constexpr const char kMissingParameterWord[] = "missing";
// A variable parameter with an array index (kind 1, end code 1); the index
// follows as a parameter of its own.
inline constexpr const char kArrayParameterWord[] = "array";

#endif  // FORMATS_TRIGGERS_TRIGGER_TEXT_WORDS_H_
