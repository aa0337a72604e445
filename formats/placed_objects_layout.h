// What the layouts of the two files of placed objects share: the doodads
// (war3map.doo) and the placed units (war3mapUnits.doo).
#ifndef FORMATS_PLACED_OBJECTS_LAYOUT_H_
#define FORMATS_PLACED_OBJECTS_LAYOUT_H_

#include "framework/layout.h"

namespace placed_objects {

using namespace layout;

// Whether every record holds a skin identifier (maps saved by game 1.32 and
// later): the header does not say, the text records it.
inline constexpr const char* kSkinsNames[] = {"no", "yes", nullptr};
constexpr Entry skinsChoice(int slot) { return choice("skins", slot, kSkinsNames); }

// Dropped-item sets of a tree or a unit: item id then chance (the map info
// tables store them the other way round).
inline constexpr Entry kItemEntries[] = {line(".item"), id().named("item id"), i32("chance")};
inline constexpr Record kItem{"item", kItemEntries};
inline constexpr Entry kItemSetEntries[] = {line(".itemSet"), list(kItem)};
inline constexpr Record kItemSet{"item set", kItemSetEntries};

}  // namespace placed_objects

#endif  // FORMATS_PLACED_OBJECTS_LAYOUT_H_
