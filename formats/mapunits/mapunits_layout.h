// war3mapUnits.doo of every editor, as a described layout
// (framework/layout.h): the placed units, items and start locations.
//
//   .section MapUnits (war3mapUnits.doo)
//   .version 8 subversion 11 skins no
//
//   .units
//
//     .unit Hpal variation 0
//     .loc -512.000000 256.000000 0.000000 angle 4.712389
//     .scale 1.000000 1.000000 1.000000
//     .flags 2 player 0 b1 0 b2 0 hp -1 mana -1 table -1
//     .gold 12500 acquire -1.000000
//     .hero level 3 str 22 agi 13 int 17
//     .random kind 0 level 1 class 0
//     .color -1 gate -1 creation 4
//       .itemSet
//         .item ratc chance 60
//       .inventory slot 0 item ratc
//       .ability AHhb autocast 0 level 2
//
//   .endUnits
//
// A unit's item sets, inventory, abilities and (random kind 2) random
// units follow its lines. Subversion 9 has no item table and no hero
// attributes, maps of game 1.32 and later a skin identifier after the
// scale.
#ifndef FORMATS_MAPUNITS_MAPUNITS_LAYOUT_H_
#define FORMATS_MAPUNITS_MAPUNITS_LAYOUT_H_

#include "framework/layout.h"

extern const layout::Layout kMapUnitsLayout;

#endif  // FORMATS_MAPUNITS_MAPUNITS_LAYOUT_H_
