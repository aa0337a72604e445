/*
 * Describes war3map.doo as nested constexpr records that the layout framework walks in both
 * directions: a file record holding the magic, version, subversion and skins choice, then a list
 * of trees and a group of special doodads. While a file is read, the version and skins choice are
 * stored in slots. The conditions test those slots, so skin and item fields are present only where
 * they apply. kDoodadsLayout ties the root record to the binary and text names and prefers the
 * skins choice.
 */
#include "formats/doodads/doodads_layout.h"

#include "formats/placed_objects_layout.h"
#include "framework/layout_conversion.h"

namespace {

using namespace layout;
using placed_objects::kItemSet;
using placed_objects::skinsChoice;

// Indices into Slots, filled by the into() entries and skinsChoice below.
enum Slot { kVersion, kSubversion, kSkins };

// Any version other than 7 or 8 is rejected, with "7 or 8" in the message.
constexpr bool knownVersion(const Slots& s) { return s[kVersion] == 7 || s[kVersion] == 8; }
constexpr bool hasSkin(const Slots& s) { return s[kSkins] == 1; }
// Version 8 (The Frozen Throne) added dropped items to trees.
constexpr bool hasItems(const Slots& s) { return s[kVersion] >= 8; }

// The entries follow the binary order, so a tree's creation number comes after its item sets.
constexpr Entry kTreeEntries[] = {
    line(".tree"),
    id().named("type"),
    i32("variation"),
    real("loc"), real(), real(),
    real("angle"),
    real("scale"), real(), real(),
    id("skin").when(hasSkin),
    byte("flags"),
    byte("life"),
    // The map info's random item table dropped on death, -1 for none.
    i32("table").when(hasItems),
    list(kItemSet).when(hasItems),
    // The editor's creation number.
    i32("id"),
};
constexpr Record kTree{"tree", kTreeEntries};

// Special doodads (cliffs and ramps placed as doodads): position in tiles.
constexpr Entry kSpecialEntries[] = {
    line(".special"), id().named("type"), i32("variation"), i32("loc"), i32(),
};
constexpr Record kSpecial{"special doodad", kSpecialEntries};
constexpr Entry kSpecialPartEntries[] = {
    line(".specialDoodads"),
    i32("version"),
    list(kSpecial).closed(".endSpecialDoodads"),
};
constexpr Record kSpecialPart{"special doodads", kSpecialPartEntries};

constexpr Entry kFileEntries[] = {
    magic("W3do"),
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "7 or 8"),
    i32("subversion").into(kSubversion),
    skinsChoice(kSkins),
    list(kTree).opened(".trees").closed(".endTrees"),
    group(kSpecialPart),
};
constexpr Record kFile{"doodads file", kFileEntries};

}  // namespace

const Layout kDoodadsLayout{
    .title = "Doodads",
    .section = "Doodads",
    .binaryName = "war3map.doo",
    .textName = "Doodads.txt",
    .root = &kFile,
    .preferredChoice = preferSkins,
};
