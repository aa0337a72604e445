// war3map.imp of every editor, as a described layout (framework/layout.h):
// the files the map imports.
//
//   .section Imports (war3map.imp)
//   .version 1
//
//   .imports
//     .import 13 "war3mapImported\Footman.mdx"
//     .import 8 "sad.wav"
//   .endImports
//
// Each entry is a byte that says how the path is given, and the path
// (version 1); Reign of Chaos files of version 0 hold the path alone:
// `.import "sad.wav"`.
#ifndef FORMATS_IMPORTS_IMPORTS_LAYOUT_H_
#define FORMATS_IMPORTS_IMPORTS_LAYOUT_H_

#include "framework/layout.h"

extern const layout::Layout kImportsLayout;

#endif  // FORMATS_IMPORTS_IMPORTS_LAYOUT_H_
