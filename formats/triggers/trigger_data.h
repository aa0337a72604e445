// How many parameters the trigger file stores after a function's name, by
// the function's kind and name.
//
// Every event, condition and action of a trigger and every call in a
// parameter is stored as its function name followed by its parameters, never
// their number; the game's TriggerData.txt gives it. Each kind is a name space
// of its own: the same name may be an action with one count and a call with
// another. The counts are those of the trigger file: an event's does not
// include the trigger that the event's script function registers.
//
// A TriggerData starts from the built-in table (trigger_data_table.h, the
// newest game's file). Files of the same syntax, such as the data of a
// modified editor, are added on top and override it name by name within a
// kind, each later file over the earlier ones; set() adds counts found by
// other means.
#ifndef FORMATS_TRIGGERS_TRIGGER_DATA_H_
#define FORMATS_TRIGGERS_TRIGGER_DATA_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A function of a TriggerData.txt file.
struct TriggerDataEntry {
  int32_t kind;
  std::string name;
  int32_t count;
  bool operator==(const TriggerDataEntry&) const = default;
};

// A line of a TriggerData.txt file that cannot be read; lines count from 1.
struct TriggerDataProblem {
  int line;
  std::string message;
  bool operator==(const TriggerDataProblem&) const = default;
};

struct ParsedTriggerData {
  std::vector<TriggerDataEntry> entries;  // in the order of the file, repeats kept
  std::vector<TriggerDataProblem> problems;
};

// Reads the functions of the four sections [TriggerEvents] (kind 0),
// [TriggerConditions] (1), [TriggerActions] (2) and [TriggerCalls] (3); the
// other sections are passed over.
//
// A section line is "key=v0,v1,...". Blank lines, lines starting with "//"
// and keys starting with "_" (the editor's display names, defaults and the
// like) are skipped; a "\r" at a line's end is dropped. The key is the name,
// as it is written (one is a single blank). The values are split at commas
// and trimmed of blanks and tabs; empty values at the end are dropped (a
// trailing comma adds no parameter). For events, conditions and actions v0 is
// the first game version; for calls v0 to v2 are the game version, whether
// the call is usable in events and its return type. The values after those
// are the parameter types and give the count, a lone "nothing" counting 0.
//
// A line without "=", with nothing before it or with fewer leading values is
// a problem and gives no entry; so is a section header without "]", and the
// lines up to the next header are passed over.
//
// scripts/generate-trigger-data reads the built-in table by the same rules.
ParsedTriggerData parseTriggerData(std::string_view text);

class TriggerData {
 public:
  // The kind the trigger file stores before an ECA's or a call's name.
  enum Kind : int32_t { kEvent = 0, kCondition = 1, kAction = 2, kCall = 3 };

  // The built-in table.
  TriggerData() = default;

  // The count of the function called name (case-sensitive) of kind, or -1
  // when the kind is not 0 to 3 or no source knows the name.
  int32_t parameterCount(int32_t kind, std::string_view name) const;

  // Adds the functions of a TriggerData.txt file's text, each replacing what
  // was known of its kind and name, and gives back the lines that could not
  // be read (their functions are left out; the rest are added).
  std::vector<TriggerDataProblem> addFileText(std::string_view text);

  // Adds or replaces one count. False, storing nothing, when kind is not 0
  // to 3 or count is negative.
  bool set(int32_t kind, std::string_view name, int32_t count);

 private:
  // Counts added over the built-in table, by kind.
  std::map<std::string, int32_t, std::less<>> added_[4];
};

#endif  // FORMATS_TRIGGERS_TRIGGER_DATA_H_
