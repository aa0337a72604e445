// Whole conversions of a described layout, with the layout's choice settled
// the way the editors' files require.
//
// Some files cannot tell their layout from their header: the placed units
// and doodads of maps saved by game 1.32 or later hold a skin identifier in
// every record, which only the map's war3map.w3i announces. The file is read
// with the choice the context prefers; when that walk fails or leaves bytes
// after the last field, the other choices are tried, and the first that
// reads the file exactly to its end is taken. When none does, the preferred
// choice stands: its bytes after the last field are carried as the tail, or
// its failure is reported.
#ifndef FRAMEWORK_LAYOUT_CONVERSION_H_
#define FRAMEWORK_LAYOUT_CONVERSION_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/layout.h"

namespace layout {

struct TextConversion {
  int choice = 0;
  int64_t tailBytes = 0;
  bool truncated = false;
  // The layout's title and the fields of the file's header that select
  // the layout: "Doodads version 8, subversion 11, skins yes".
  std::string description;
};

// Converts input (opened "rb", at its start) into output (opened "w+",
// emptied before each try). Throws Failure.
TextConversion convertToText(const Layout& layout, FILE* input, FILE* output,
                             const std::string& binaryName, const FileContext& context);

// Converts a text (opened "r", at its start) into output (opened "wb+").
// Throws Failure.
void convertToBinary(const Layout& layout, FILE* input, FILE* output);

// The first bytes of input (opened "rb"), which is left at its start.
std::string readHead(FILE* input);

// The skin identifier of placed units and doodads: 1 when the map's game
// version is 1.32 or later; without a game version, 1 when the byte after the
// first record's scale (offset 52) is 0x20 or more, as a skin identifier is a
// printable four-character code and the flags byte a small number.
int preferSkins(const FileContext& context);

}  // namespace layout

#endif  // FRAMEWORK_LAYOUT_CONVERSION_H_
