// war3map.doo of every editor, as a described layout (framework/layout.h):
// the trees (doodads and destructables) and the special doodads.
//
//   .section Doodads (war3map.doo)
//   .version 8 subversion 11 skins no
//
//   .trees
//     .tree LTlt variation 1 loc 1.500000 -2048.250000 0.000000 angle 0.500000
//      scale 1.000000 1.000000 1.000000 flags 2 life 100 table -1 id 5
//       .itemSet
//         .item ratc chance 60
//   .endTrees
//
//   .specialDoodads version 0
//     .special D000 variation 0 loc 64 -128
//   .endSpecialDoodads
//
// (The .tree line is one line in the text.) Version 7 has no item table
// or item sets, maps of game 1.32 and later a skin identifier after the
// scale.
#ifndef FORMATS_DOODADS_DOODADS_LAYOUT_H_
#define FORMATS_DOODADS_DOODADS_LAYOUT_H_

#include "framework/layout.h"

extern const layout::Layout kDoodadsLayout;

#endif  // FORMATS_DOODADS_DOODADS_LAYOUT_H_
