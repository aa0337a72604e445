/*
 * Holds the table of kinds w3text converts and the lookups on it: by a binary file's name, by a
 * text's section word, and the path lists, names and messages derived from it. The table is built
 * once on first use, in help order. kindOfBinary tries every exact base name before any extension
 * match, so a kind's own file name wins over an extension match. Warnings sit in one process-wide
 * list that converters fill and takeConversionWarnings empties.
 */
#include "tools/w3text/file_kinds.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "formats/doodads/doodads_layout.h"
#include "formats/imports/imports_layout.h"
#include "formats/info/info_layout.h"
#include "formats/mapunits/mapunits_layout.h"
#include "formats/objects/object_layouts.h"
#include "formats/regions/regions_layout.h"
#include "framework/message.h"
#include "tools/w3text/layout_kind.h"
#include "tools/w3text/paths.h"
#include "tools/w3text/trigger_kind.h"

namespace {

// Equal lengths are required, so "war3map.doo.bak" does not match "war3map.doo" as a prefix; case
// is ignored, so "WAR3MAP.DOO" matches.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Only '/' separates folders here; a backslash stays part of the name.
std::string_view baseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ".w3u" of "war3map.w3u"; "" without a dot after the first character.
std::string_view extension(std::string_view name) {
  // A leading dot does not count, so ".w3u" alone has no extension and matches no kind.
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

}  // namespace

const std::vector<FileKind>& fileKinds() {
  static const std::vector<FileKind> kinds = {
      layoutKind(kInfoLayout),
      layoutKind(kDoodadsLayout),
      layoutKind(kMapUnitsLayout),
      layoutKind(kRegionsLayout),
      layoutKind(kImportsLayout),
      // The object tables of game 1.32 and later have skin tables beside
      // them (war3mapSkin.w3u, ...) in the same layouts.
      layoutKind(kCustomUnitsLayout, true),
      layoutKind(kCustomItemsLayout, true),
      layoutKind(kCustomDestructablesLayout, true),
      layoutKind(kCustomDoodadsLayout, true),
      layoutKind(kAbilitiesLayout, true),
      layoutKind(kCustomBuffsLayout, true),
      layoutKind(kCustomUpgradesLayout, true),
      triggerKind(),
  };
  return kinds;
}

const FileKind* kindOfBinary(std::string_view path) {
  std::string_view name = baseName(path);
  for (const FileKind& kind : fileKinds()) {
    if (sameName(name, kind.binaryName)) return &kind;
  }
  std::string_view ext = extension(name);
  for (const FileKind& kind : fileKinds()) {
    // Example: "war3mapSkin.W3A" matches no exact name, and its ".W3A" equals ".w3a" of the
    // abilities table's name.
    if (kind.byExtension && !ext.empty() && sameName(ext, extension(kind.binaryName))) {
      return &kind;
    }
  }
  return nullptr;
}

const FileKind* kindOfSection(std::string_view section) {
  for (const FileKind& kind : fileKinds()) {
    if (section == kind.section) return &kind;
  }
  return nullptr;
}

std::vector<std::string> binaryPaths(const FileKind& kind, const std::string& first) {
  std::vector<std::string> paths = binaryOutputPaths(kind, first);
  std::error_code error;
  // An absent optional companion is left out of the files to read. An error while checking also
  // counts as absent, because exists reports false then.
  if (paths.size() > 1 && kind.companionOptional && !std::filesystem::exists(paths[1], error)) {
    paths.pop_back();
  }
  return paths;
}

std::vector<std::string> binaryOutputPaths(const FileKind& kind, const std::string& first) {
  std::vector<std::string> paths{first};
  // The companion is listed whether or not it exists, because these are the files a conversion
  // writes.
  if (kind.companionName) paths.push_back(besideFile(first, kind.companionName));
  return paths;
}

namespace {

std::vector<std::string>& conversionWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

}  // namespace

void addConversionWarning(const std::string& warning) {
  conversionWarnings().push_back(warning);
}

std::vector<std::string> takeConversionWarnings() {
  std::vector<std::string> warnings;
  // The swap hands the whole list to the caller and leaves the shared list empty for the next
  // conversion.
  warnings.swap(conversionWarnings());
  return warnings;
}

std::string knownBinaryNames() {
  std::string names;
  for (const FileKind& kind : fileKinds()) {
    if (!names.empty()) names += ", ";
    // Kinds found by extension are listed as "*.w3u", not by their one file name.
    names += kind.byExtension ? "*" + std::string(extension(kind.binaryName)) : kind.binaryName;
  }
  return names;
}

std::string knownSections() {
  std::string names;
  for (const FileKind& kind : fileKinds()) {
    if (!names.empty()) names += ", ";
    names += kind.section;
  }
  return names;
}

std::string unknownKindProblem() {
  return "unknown file kind: w3text converts " + knownBinaryNames();
}

std::string unknownSectionProblem(const layout::SectionLine& line) {
  return formatMessage("line %lld: unknown section %s: w3text converts %s",
                       static_cast<long long>(line.lineNumber), line.section.c_str(),
                       knownSections().c_str());
}

std::string defaultTextName(const FileKind& kind, const std::string& binaryPath) {
  // binaryPath is a std::string, so this is paths.h's baseName, which gives
  // a string of its own: a view of it would outlive the temporary.
  std::string name = baseName(binaryPath);
  // Example: "war3mapSkin.w3u" is not the kind's name, so it gives "war3mapSkin.w3u.txt".
  if (sameName(name, kind.binaryName)) return kind.textName;
  return name + ".txt";
}
