// war3map.w3i of every editor, as a described layout (framework/layout.h):
// the map's settings, its players and forces, the upgrades and techs each
// player may use, and the random unit and item tables.
//
//   .section Info (war3map.w3i)
//   .version 31 saves 12 editorRevision 6105
//   .gameVersion 1 32 10 18820
//   .name "TRIGSTR_001"
//   ...
//   .scriptLanguage jass
//   .graphicsModes 3
//   .gameDataVersion 1
//
//   .players
//     .player 0 controller human race 1 fixed 1 name "Red" start -128.000000
//      256.000000 allies 0 0 enemies 0 0
//   .endPlayers
//
//   .forces
//     .force flags 0 playerMask 4294967295 name "Force 1"
//   .endForces
//
//   .upgrades ... .endUpgrades
//   .techs ... .endTechs
//
//   .unitTables
//     .unitTable 0 name "Creeps" columns unit building
//       .row chance 50 nfor <NONE>
//   .endUnitTables
//
//   .itemTables
//     .itemTable 0 name "Drops"
//       .itemSet
//         .item chance 50 id ckng
//   .endItemTables
//
// (The .player line is one line in the text.) The format, the first field,
// selects every difference: format 18 (Reign of Chaos) and formats 25 to 33
// (The Frozen Throne to 2.0). Protected maps may end after the forces or
// after the upgrades; the text then says ".truncated" there.
#ifndef FORMATS_INFO_INFO_LAYOUT_H_
#define FORMATS_INFO_INFO_LAYOUT_H_

#include "framework/layout.h"

extern const layout::Layout kInfoLayout;

#endif  // FORMATS_INFO_INFO_LAYOUT_H_
