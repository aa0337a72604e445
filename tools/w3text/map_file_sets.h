// The files of a map (map_source.h) that w3text converts: each file of a
// known kind, with the companion its kind takes from beside it, and their
// trip to the text and back, as unpack and check make it.
#ifndef TOOLS_W3TEXT_MAP_FILE_SETS_H_
#define TOOLS_W3TEXT_MAP_FILE_SETS_H_

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/w3text/check_command.h"
#include "tools/w3text/file_kinds.h"
#include "tools/w3text/map_source.h"
#include "tools/w3text/map_trigger_data.h"
#include "tools/w3text/temporary_file.h"

struct MapFileSet {
  const FileKind* kind = nullptr;
  // The file, then its companion when the kind has one and the map holds
  // it: in the file's language, and taken by no other set.
  std::vector<const ArchiveFile*> files;
  // The companion's name when the kind needs one and the map lacks it: the
  // set does not convert.
  std::string missing;
};

// The sets of the map, in the order of their first files.
std::vector<MapFileSet> mapFileSets(const MapSource& source);

// How messages name a file of the map: "maps/x.w3x/war3map.doo".
std::string mapFileName(const MapSource& source, const ArchiveFile& file);

// What the conversions of the map's files take from the map itself.
struct MapContext {
  // The game version its war3map.w3i records, or -1.
  int gameVersion = -1;
  // The map's own trigger data, in force while the context lives.
  std::unique_ptr<MapTriggerData> triggerData;
};
void readMapContext(MapSource& source, MapContext* context);

// Copies the set's files out of the map into temporary files and takes
// them through their text, written to text (opened "w+"), and back
// (check_command.h). A file that cannot be copied out gives a result whose
// detail says why.
CheckResult tripMapSet(MapSource& source, const MapFileSet& set, const MapContext& context,
                       FILE* text);

#endif  // TOOLS_W3TEXT_MAP_FILE_SETS_H_
