/*
 * Gives a map file's conversion context: the file's first bytes, and the game version that the
 * war3map.w3i in the same folder records, or -1 when no such file opens.
 */
#include "tools/w3text/map_context.h"

#include "formats/info/info_game_version.h"
#include "framework/layout_conversion.h"
#include "tools/w3text/paths.h"

layout::FileContext mapFileContext(FILE* input, const std::string& path) {
  int gameVersion = -1;
  if (FILE* info = std::fopen(besideFile(path, "war3map.w3i").c_str(), "rb")) {
    gameVersion = mapGameVersion(info);
    std::fclose(info);
  }
  return mapFileContext(input, gameVersion);
}

int mapGameVersion(FILE* info) { return infoGameVersion(layout::readHead(info)); }

layout::FileContext mapFileContext(FILE* input, int gameVersion) {
  layout::FileContext context;
  context.head = layout::readHead(input);
  context.gameVersion = gameVersion;
  return context;
}
