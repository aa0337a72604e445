#include "formats/imports/imports_layout.h"

namespace {

using namespace layout;

enum Slot { kVersion };

constexpr bool knownVersion(const Slots& s) { return s[kVersion] == 0 || s[kVersion] == 1; }
// Version 0 (Reign of Chaos) stores the bare path: its names start right
// after the count ("10 - Amber.mp3"), with no byte in front.
constexpr bool hasPathKind(const Slots& s) { return s[kVersion] >= 1; }

constexpr Entry kImportEntries[] = {
    line(".import"),
    // How the path is given: the editors write 5 or 8 for a standard path
    // (the file's name alone) and 10 or 13 for a custom path (its whole
    // path in the map, "war3mapImported\Footman.mdx"); 0, 1, 9, 21, 24 and
    // 29 occur too. Kept as it is.
    byte().named("path kind").when(hasPathKind),
    string().named("path"),
};
constexpr Record kImport{"import", kImportEntries};

constexpr Entry kFileEntries[] = {
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "0 or 1"),
    list(kImport).opened(".imports").closed(".endImports"),
};
constexpr Record kFile{"imports file", kFileEntries};

}  // namespace

const Layout kImportsLayout{
    .title = "Imports",
    .section = "Imports",
    .binaryName = "war3map.imp",
    .textName = "Imports.txt",
    .root = &kFile,
};
