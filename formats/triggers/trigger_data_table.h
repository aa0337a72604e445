// The built-in parameter counts of the game's trigger functions, generated
// from the newest TriggerData.txt by scripts/generate-trigger-data into
// trigger_data_table.cc. TriggerData (trigger_data.h) looks names up in it.
#ifndef FORMATS_TRIGGERS_TRIGGER_DATA_TABLE_H_
#define FORMATS_TRIGGERS_TRIGGER_DATA_TABLE_H_

#include <cstdint>
#include <string_view>

// One function: its kind (0 event, 1 condition, 2 action, 3 call, as the
// trigger file stores it before the name), its name as TriggerData.txt spells
// it, and the number of parameters the trigger file stores after the name.
struct TriggerDataRow {
  int32_t kind;
  std::string_view name;
  int32_t count;
};

// Sorted by kind, then by name (byte order); each (kind, name) once.
extern const TriggerDataRow triggerDataTable[];
extern const int triggerDataTableSize;

#endif  // FORMATS_TRIGGERS_TRIGGER_DATA_TABLE_H_
