/*
 * Supplies candidate names for files of a map archive: a fixed list of editor file names, built
 * once, and the paths pulled from an import list's bytes. The list is read as a 4-byte version,
 * then, from offset 8, zero-ended paths. When the version is 1 or more, each path follows one flag
 * byte.
 */
#include "tools/w3text/editor_file_names.h"

#include <cstdint>
#include <cstring>

const std::vector<std::string>& editorFileNames() {
  static const std::vector<std::string> names = {
      "war3map.w3e", "war3map.w3i", "war3map.wtg", "war3map.wct", "war3map.wts",
      "war3map.j", "scripts\\war3map.j", "war3map.lua", "scripts\\war3map.lua",
      "war3map.shd", "war3mapMap.blp", "war3mapMap.b00", "war3mapMap.tga",
      "war3mapPreview.tga", "war3mapPreview.blp", "war3map.mmp", "war3mapPath.tga",
      "war3map.wpm", "war3map.doo", "war3mapUnits.doo", "war3map.w3r", "war3map.w3c",
      "war3map.w3s", "war3map.imp",
      "war3map.w3u", "war3map.w3t", "war3map.w3b", "war3map.w3d", "war3map.w3a",
      "war3map.w3h", "war3map.w3q",
      "war3mapSkin.w3u", "war3mapSkin.w3t", "war3mapSkin.w3b", "war3mapSkin.w3d",
      "war3mapSkin.w3a", "war3mapSkin.w3h", "war3mapSkin.w3q",
      "war3mapMisc.txt", "war3mapSkin.txt", "war3mapExtra.txt",
      "UI\\TriggerData.txt", "UI\\TriggerStrings.txt", "UI\\WorldEditStrings.txt",
      "UI\\MiscData.txt", "UI\\MiscUI.txt",
      "Units\\MiscData.txt", "Units\\MiscGame.txt",
      "(listfile)", "(attributes)", "(signature)",
  };
  return names;
}

std::vector<std::string> importedFileNames(std::string_view imports) {
  std::vector<std::string> names;
  // A list shorter than its 8-byte header yields no names.
  if (imports.size() < 8) return names;
  int32_t version;
  std::memcpy(&version, imports.data(), 4);
  // Version 0 lists the paths alone; later ones put a flag byte before
  // each.
  std::size_t at = 8;
  while (at < imports.size()) {
    if (version >= 1) ++at;
    std::size_t end = imports.find('\0', at);
    // A last path without its zero byte is dropped, so a cut list still gives the names before the
    // cut.
    if (end == std::string_view::npos) break;
    std::string path(imports.substr(at, end - at));
    at = end + 1;
    // Empty paths add nothing; each other path adds two names.
    if (path.empty()) continue;
    names.push_back(path);
    names.push_back("war3mapImported\\" + path);
  }
  return names;
}
