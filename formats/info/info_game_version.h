// The game version that a map's war3map.w3i records, which tells whether the
// map's placed units and doodads hold the skin identifier of game 1.32 and
// later.
#ifndef FORMATS_INFO_INFO_GAME_VERSION_H_
#define FORMATS_INFO_INFO_GAME_VERSION_H_

#include <string_view>

// major * 100 + minor of the game that saved the map, from the first bytes
// of its war3map.w3i (at least 20), or -1 when the file is too short or its
// format (below 27) records no game version.
int infoGameVersion(std::string_view head);

#endif  // FORMATS_INFO_INFO_GAME_VERSION_H_
