// For the tests of the commands: a small doodads file with its exact text,
// and what a folder holds.
#ifndef TOOLS_W3TEXT_W3TEXT_TEST_SUPPORT_H_
#define TOOLS_W3TEXT_W3TEXT_TEST_SUPPORT_H_

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support.h"

// Version 8, subversion 11, no skins: trees of type LTlt, numbered from 5,
// and no special doodads. The first tree's angle starts at offset 36.
inline std::string doodadsFile(int trees = 1) {
  Bytes b;
  b.raw("W3do").i32(8).i32(11).i32(trees);
  for (int i = 0; i < trees; ++i) {
    b.id("LTlt").i32(1).f32(1.5f).f32(-2048.25f).f32(0).f32(0.5f).f32(1).f32(1).f32(1);
    b.u8(2).u8(100).i32(-1).i32(0).i32(5 + i);
  }
  return b.i32(0).i32(0);
}

// The text of doodadsFile(), its .section line naming binaryName.
inline std::string doodadsText(const std::string& binaryName = "war3map.doo") {
  return dos("//\n// Warcraft 3 Doodads File\n//\n\n"
             ".section Doodads (" + binaryName + ")\n"
             ".version 8 subversion 11 skins no\n"
             "\n"
             ".trees\n"
             "  .tree LTlt variation 1 loc 1.500000 -2048.250000 0.000000 angle 0.500000 "
             "scale 1.000000 1.000000 1.000000 flags 2 life 100 table -1 id 5\n"
             ".endTrees\n"
             "\n"
             ".specialDoodads version 0\n"
             ".endSpecialDoodads\n"
             "\n"
             ".endSection Doodads (" + binaryName + ")\n\n");
}

// The names in folder, sorted (temporary files included).
inline std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

#endif  // TOOLS_W3TEXT_W3TEXT_TEST_SUPPORT_H_
