// war3map.w3r of every editor, as a described layout (framework/layout.h):
// the regions placed on the map.
//
//   .section Regions (war3map.w3r)
//   .version 5
//
//   .regions
//     .region left -1024.000000 bottom -512.000000 right 0.000000 top 256.000000
//      name "Spawn A" id 3 weather RAhr sound "gg_snd_Rain"
//      blue 10 green 20 red 30 alpha 255
//   .endRegions
//
// (The .region line is one line in the text.) Every version has the same
// record.
#ifndef FORMATS_REGIONS_REGIONS_LAYOUT_H_
#define FORMATS_REGIONS_REGIONS_LAYOUT_H_

#include "framework/layout.h"

extern const layout::Layout kRegionsLayout;

#endif  // FORMATS_REGIONS_REGIONS_LAYOUT_H_
