// The kinds of map files that w3text converts, and how a file's kind is
// found: from the binary file's name, or from the section word of a text.
//
// A kind converts a set of binary files to one text and back. Most kinds
// are one file described by a layout (layout_kind.h); a kind may name a
// companion, a second binary file that lies beside the first under a fixed
// name and goes into the same text (the trigger file and its custom text).
// The commands open, write and compare every file of the set, so such a
// kind needs only its entry here and its converters.
#ifndef TOOLS_W3TEXT_FILE_KINDS_H_
#define TOOLS_W3TEXT_FILE_KINDS_H_

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/layout.h"
#include "framework/layout_conversion.h"
#include "framework/text_to_layout.h"

// The binary files of one conversion, opened: the file the user named
// first, then the companion when the kind has one.
using BinaryStreams = std::span<FILE* const>;

struct FileKind {
  const char* section;     // the word of the text's .section line: "Doodads"
  const char* binaryName;  // the map's file name: "war3map.doo"
  const char* textName;    // the text's usual name: "Doodads.txt"
  // True when every file with the extension of binaryName is of this kind
  // (the object tables: war3mapSkin.w3u holds custom units too).
  bool byExtension = false;
  // The second binary file of the set, beside the first, or nullptr.
  const char* companionName = nullptr;
  // True when the set may lack the companion (a trigger file without custom
  // texts): the converters then get the first file alone, and a companion
  // output that the conversion leaves empty is not written.
  bool companionOptional = false;
  // The described layout of single-file kinds (nullptr otherwise).
  const layout::Layout* layout = nullptr;

  // Binary files (opened "rb") to a text (opened "w+"), binaryName on its
  // .section line. Throws layout::Failure.
  layout::TextConversion (*toText)(const FileKind& kind, BinaryStreams binaries, FILE* text,
                                   const std::string& binaryName,
                                   const layout::FileContext& context) = nullptr;
  // A text (opened "r") to binary files (opened "wb+"). Throws
  // layout::Failure.
  void (*toBinary)(const FileKind& kind, FILE* text, BinaryStreams binaries) = nullptr;
  // The field that holds the byte at offset of binaries[part] when the set
  // is read with the layout choice ("tree 17: angle"), or "" when the walk
  // does not reach it.
  std::string (*fieldAt)(const FileKind& kind, BinaryStreams binaries, int part, int choice,
                         int64_t offset) = nullptr;

  // 1, or 2 with a companion.
  int binaryCount() const { return companionName ? 2 : 1; }
};

// Every kind, in the order the help lists them.
const std::vector<FileKind>& fileKinds();

// The kind of a binary file from its name (a path's folders are ignored,
// case is not significant), or nullptr.
const FileKind* kindOfBinary(std::string_view path);
// The kind whose text has section word, or nullptr.
const FileKind* kindOfSection(std::string_view section);

// The paths of the set's binary files, the first given: [first] or
// [first, its companion beside it]; an optional companion only when it is
// there.
std::vector<std::string> binaryPaths(const FileKind& kind, const std::string& first);
// The paths a conversion to binary writes: [first] or [first, its companion
// beside it].
std::vector<std::string> binaryOutputPaths(const FileKind& kind, const std::string& first);

// Warnings of a conversion that converts all the same (a trigger function's
// inferred parameter count), kept for the command to print with the file's
// path.
void addConversionWarning(const std::string& warning);
// The warnings kept since the last call, which are then forgotten.
std::vector<std::string> takeConversionWarnings();

// The name of the text a binary file goes to by default: the kind's text
// name for the map's own file (war3map.w3u: CustomUnits.txt), else the
// file's own name and ".txt" (war3mapSkin.w3u.txt), so that two tables of a
// kind beside each other do not share a text.
std::string defaultTextName(const FileKind& kind, const std::string& binaryPath);

// The file names the kinds are known by, for messages: "war3map.doo,
// war3mapUnits.doo, *.w3u".
std::string knownBinaryNames();
std::string knownSections();

// What a message says of a file, or of a text's .section line, of no kind
// w3text knows: "unknown file kind: w3text converts war3map.doo, ..." and
// "line 5: unknown section Dodads: w3text converts Doodads, ...".
std::string unknownKindProblem();
std::string unknownSectionProblem(const layout::SectionLine& line);

#endif  // TOOLS_W3TEXT_FILE_KINDS_H_
