#include "tools/w3text/map_context.h"

#include "formats/info/info_game_version.h"
#include "framework/layout_conversion.h"
#include "tools/w3text/paths.h"

layout::FileContext mapFileContext(FILE* input, const std::string& path) {
  layout::FileContext context;
  context.head = layout::readHead(input);
  if (FILE* info = std::fopen(besideFile(path, "war3map.w3i").c_str(), "rb")) {
    context.gameVersion = infoGameVersion(layout::readHead(info));
    std::fclose(info);
  }
  return context;
}
