// What the conversion of a map file needs besides its bytes
// (layout::FileContext): its first bytes, and the game version that the
// map's war3map.w3i records when one lies in the same folder, which tells
// whether placed units and doodads hold skin identifiers.
#ifndef TOOLS_W3TEXT_MAP_CONTEXT_H_
#define TOOLS_W3TEXT_MAP_CONTEXT_H_

#include <cstdio>
#include <string>

#include "framework/layout.h"

// input: the file at path, opened "rb" and left at its start.
layout::FileContext mapFileContext(FILE* input, const std::string& path);

// The game version that a map's war3map.w3i (opened "rb", left at its
// start) records, or -1; for a map read from an archive.
int mapGameVersion(FILE* info);

// The context of input (opened "rb", left at its start) in a map whose
// war3map.w3i gives gameVersion.
layout::FileContext mapFileContext(FILE* input, int gameVersion);

#endif  // TOOLS_W3TEXT_MAP_CONTEXT_H_
