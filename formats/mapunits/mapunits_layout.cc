#include "formats/mapunits/mapunits_layout.h"

#include "formats/placed_objects_layout.h"
#include "framework/layout_conversion.h"

namespace {

using namespace layout;
using placed_objects::kItemSet;
using placed_objects::skinsChoice;

enum Slot { kVersion, kSubversion, kSkins, kRandomKind };

// Version 7 is Reign of Chaos, 8 The Frozen Throne; the fields follow the
// subversion alone.
constexpr bool knownVersion(const Slots& s) { return s[kVersion] == 7 || s[kVersion] == 8; }
// 9 Reign of Chaos, 10 the Frozen Throne beta, 11 The Frozen Throne. The
// Reign of Chaos beta's 7 has other records.
constexpr bool knownSubversion(const Slots& s) {
  return s[kSubversion] >= 9 && s[kSubversion] <= 11;
}
constexpr bool hasSkin(const Slots& s) { return s[kSkins] == 1; }
constexpr bool hasHeroAttributes(const Slots& s) { return s[kSubversion] >= 10; }
constexpr bool hasItemTable(const Slots& s) { return s[kSubversion] >= 11; }
// What follows the random kind: 0 a level and an item class (random units
// and items by level), 1 a group and column of the map info's random unit
// tables, 2 a list of units with their chances. Other kinds (-1 in
// ordinary units) have no data.
constexpr bool randomByLevel(const Slots& s) { return s[kRandomKind] == 0; }
constexpr bool randomFromTable(const Slots& s) { return s[kRandomKind] == 1; }
constexpr bool randomFromList(const Slots& s) { return s[kRandomKind] == 2; }

// An item the unit carries; slots count from 0.
constexpr Entry kInventoryEntries[] = {line(".inventory"), i32("slot"), id("item")};
constexpr Record kInventoryItem{"inventory item", kInventoryEntries};

// An ability changed from the unit type's default; autocast is 0 or 1.
constexpr Entry kAbilityEntries[] = {
    line(".ability"), id().named("ability id"), i32("autocast"), i32("level"),
};
constexpr Record kAbility{"ability", kAbilityEntries};

constexpr Entry kRandomUnitEntries[] = {
    line(".randomUnit"), id().named("unit id"), i32("chance"),
};
constexpr Record kRandomUnit{"random unit", kRandomUnitEntries};

constexpr Entry kUnitEntries[] = {
    line(".unit"),
    id().named("type"),
    i32("variation"),
    line(".loc"),
    real().named("loc"), real(), real(),
    // The facing in radians.
    real("angle"),
    line(".scale"),
    real().named("scale"), real(), real(),
    id("skin").when(hasSkin),
    line(".flags"),
    byte().named("flags"),
    i32("player"),
    // Two bytes whose meaning is not known.
    byte("b1"),
    byte("b2"),
    // -1: the unit type's default.
    i32("hp"),
    i32("mana"),
    // The map info's random item table dropped on death, -1 for none.
    i32("table").when(hasItemTable),
    list(kItemSet),
    line(".gold"),
    // The gold of a gold mine.
    i32().named("gold"),
    // The target acquisition range: -1 normal, -2 camp.
    real("acquire"),
    line(".hero"),
    i32("level"),
    i32("str").when(hasHeroAttributes),
    i32("agi").when(hasHeroAttributes),
    i32("int").when(hasHeroAttributes),
    list(kInventoryItem),
    list(kAbility),
    line(".random"),
    i32("kind").into(kRandomKind),
    // A signed level, -1 for any, and the item class.
    i24("level").when(randomByLevel),
    byte("class").when(randomByLevel),
    i32("group").when(randomFromTable),
    i32("column").when(randomFromTable),
    list(kRandomUnit).when(randomFromList),
    line(".color"),
    // A player colour other than the owner's, -1 for the owner's.
    i32().named("color"),
    // The waygate's destination: a region's creation number, -1 for none.
    i32("gate"),
    // The editor's creation number.
    i32("creation"),
};
constexpr Record kUnit{"unit", kUnitEntries};

constexpr Entry kFileEntries[] = {
    magic("W3do"),
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "7 or 8"),
    i32("subversion").into(kSubversion).accepting(knownSubversion, "9, 10 or 11"),
    skinsChoice(kSkins),
    list(kUnit).opened(".units").closed(".endUnits").withSpacing(),
};
constexpr Record kFile{"units file", kFileEntries};

}  // namespace

const Layout kMapUnitsLayout{
    .title = "Map Units",
    .section = "MapUnits",
    .binaryName = "war3mapUnits.doo",
    .textName = "MapUnits.txt",
    .root = &kFile,
    .preferredChoice = preferSkins,
};
