// The trigger data a map holds itself (UI\TriggerData.txt, as modified
// editors put it in their maps): the functions it names are added to the
// table of the run (trigger_kind.h) while that map is converted, over the
// built-in table and the --trigger-data files.
#ifndef TOOLS_W3TEXT_MAP_TRIGGER_DATA_H_
#define TOOLS_W3TEXT_MAP_TRIGGER_DATA_H_

#include <string>
#include <string_view>

#include "formats/triggers/trigger_data.h"

// The name of the file in a map archive.
constexpr char kMapTriggerDataName[] = "UI\\TriggerData.txt";

class MapTriggerData {
 public:
  // Adds the functions of text; a message names the file (path) and its
  // lines that cannot be read, which add nothing.
  MapTriggerData(std::string_view text, const std::string& path);
  // Gives the table back as it was.
  ~MapTriggerData();
  MapTriggerData(const MapTriggerData&) = delete;
  MapTriggerData& operator=(const MapTriggerData&) = delete;

 private:
  TriggerData saved_;
};

#endif  // TOOLS_W3TEXT_MAP_TRIGGER_DATA_H_
