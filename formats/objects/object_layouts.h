// The seven object modification tables of every editor, as described
// layouts (framework/layout.h): the changes a map makes to the game's units,
// items, destructables, doodads, abilities, buffs and upgrades.
//
//   .section Abilities (war3map.w3a)
//   .version 2
//
//   .originalTable
//
//     .object AHbz new <NONE>
//       .mod atp1 string level 1 data 0 value e"Blizzard\n\"Ice\"" end AHbz
//
//   .endOriginalTable
//
//   .customTable
//
//     .object AHbz new A000
//       .mod Hbz2 unreal level 1 data 2 value 0.050000 end <NONE>
//
//   .endCustomTable
//
// All seven share one record description; the kind of table decides which
// modifications hold two integers between the value type and the value:
// abilities and upgrades a level and a data column, doodads (from version 2)
// a variation and a data column, the other four none. Version 3 tables
// (game 1.33 and later) group each object's modifications in sets:
//
//     .object hfoo new h000
//       .set flag 0
//         .mod unam string value "Captain" end <NONE>
#ifndef FORMATS_OBJECTS_OBJECT_LAYOUTS_H_
#define FORMATS_OBJECTS_OBJECT_LAYOUTS_H_

#include "framework/layout.h"

extern const layout::Layout kCustomUnitsLayout;          // war3map.w3u
extern const layout::Layout kCustomItemsLayout;          // war3map.w3t
extern const layout::Layout kCustomDestructablesLayout;  // war3map.w3b
extern const layout::Layout kCustomDoodadsLayout;        // war3map.w3d
extern const layout::Layout kAbilitiesLayout;            // war3map.w3a
extern const layout::Layout kCustomBuffsLayout;          // war3map.w3h
extern const layout::Layout kCustomUpgradesLayout;       // war3map.w3q

#endif  // FORMATS_OBJECTS_OBJECT_LAYOUTS_H_
