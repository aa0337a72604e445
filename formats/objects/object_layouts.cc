#include "formats/objects/object_layouts.h"

namespace {

using namespace layout;

enum Slot { kVersion, kKind, kValueType };

// Which table a layout reads; set before the walk, never read from the file.
enum Kind : int32_t { kUnits, kItems, kDestructables, kDoodads, kAbilities, kBuffs, kUpgrades };

template <Kind kind>
void setKind(Slots& s) {
  s[kKind] = kind;
}

constexpr bool knownVersion(const Slots& s) { return s[kVersion] >= 1 && s[kVersion] <= 3; }
// Version 3 (game 1.33) put each object's modifications in sets.
constexpr bool hasSets(const Slots& s) { return s[kVersion] >= 3; }
constexpr bool hasNoSets(const Slots& s) { return !hasSets(s); }

// Ability and upgrade fields can differ by level, doodad fields (from
// version 2) by variation; the data column says which of the fields that
// share an identifier is meant (0 none, 1 for A, 2 for B, ...).
constexpr bool hasLevel(const Slots& s) { return s[kKind] == kAbilities || s[kKind] == kUpgrades; }
constexpr bool hasVariation(const Slots& s) { return s[kKind] == kDoodads && s[kVersion] >= 2; }
constexpr bool hasDataColumn(const Slots& s) { return hasLevel(s) || hasVariation(s); }

// The value types the editors write. Any other number is kept as a number,
// with an int32 value, so that an odd file still comes back.
constexpr const char* kValueTypes[] = {"int", "real", "unreal", "string", nullptr};
enum ValueType : int32_t { kIntValue, kRealValue, kUnrealValue, kStringValue };

constexpr bool storesInt(const Slots& s) {
  return s[kValueType] != kRealValue && s[kValueType] != kUnrealValue &&
         s[kValueType] != kStringValue;
}
constexpr bool storesReal(const Slots& s) {
  return s[kValueType] == kRealValue || s[kValueType] == kUnrealValue;
}
constexpr bool storesString(const Slots& s) { return s[kValueType] == kStringValue; }

constexpr Entry kModificationEntries[] = {
    line(".mod"),
    id().named("field"),
    enumeration(nullptr, kValueTypes).named("value type").into(kValueType),
    i32("level").when(hasLevel),
    i32("variation").when(hasVariation),
    i32("data").when(hasDataColumn),
    i32("value").when(storesInt),
    real("value").when(storesReal),
    string("value").when(storesString),
    // Mostly zero or the object's id, sometimes other bytes: kept as they are.
    id("end"),
};
constexpr Record kModification{"modification", kModificationEntries};

// The meaning of the flag is not known; the editors write 0.
constexpr Entry kSetEntries[] = {line(".set"), i32("flag"), list(kModification)};
constexpr Record kSet{"set", kSetEntries};

// An object: the game's object it changes, and for a custom object its own
// id (zero bytes in the original table).
constexpr Entry kObjectEntries[] = {
    line(".object"),
    id().named("original id"),
    id("new").named("new id"),
    list(kModification).when(hasNoSets),
    list(kSet).when(hasSets),
};
// Two names for the one record, so that messages say which table.
constexpr Record kOriginalObject{"original object", kObjectEntries};
constexpr Record kCustomObject{"custom object", kObjectEntries};

constexpr Entry kFileEntries[] = {
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "1, 2 or 3"),
    // Changes to the game's own objects, then the objects the map adds.
    list(kOriginalObject).opened(".originalTable").closed(".endOriginalTable").withSpacing(),
    list(kCustomObject).opened(".customTable").closed(".endCustomTable").withSpacing(),
};
constexpr Record kFile{"object table", kFileEntries};

}  // namespace

const Layout kCustomUnitsLayout{
    .title = "Custom Units",
    .section = "CustomUnits",
    .binaryName = "war3map.w3u",
    .textName = "CustomUnits.txt",
    .root = &kFile,
    .preset = setKind<kUnits>,
};

const Layout kCustomItemsLayout{
    .title = "Custom Items",
    .section = "CustomItems",
    .binaryName = "war3map.w3t",
    .textName = "CustomItems.txt",
    .root = &kFile,
    .preset = setKind<kItems>,
};

const Layout kCustomDestructablesLayout{
    .title = "Custom Destructables",
    .section = "CustomDestructables",
    .binaryName = "war3map.w3b",
    .textName = "CustomDestructables.txt",
    .root = &kFile,
    .preset = setKind<kDestructables>,
};

const Layout kCustomDoodadsLayout{
    .title = "Custom Doodads",
    .section = "CustomDoodads",
    .binaryName = "war3map.w3d",
    .textName = "CustomDoodads.txt",
    .root = &kFile,
    .preset = setKind<kDoodads>,
};

const Layout kAbilitiesLayout{
    .title = "Abilities",
    .section = "Abilities",
    .binaryName = "war3map.w3a",
    .textName = "Abilities.txt",
    .root = &kFile,
    .preset = setKind<kAbilities>,
};

const Layout kCustomBuffsLayout{
    .title = "Custom Buffs",
    .section = "CustomBuffs",
    .binaryName = "war3map.w3h",
    .textName = "CustomBuffs.txt",
    .root = &kFile,
    .preset = setKind<kBuffs>,
};

const Layout kCustomUpgradesLayout{
    .title = "Custom Upgrades",
    .section = "CustomUpgrades",
    .binaryName = "war3map.w3q",
    .textName = "CustomUpgrades.txt",
    .root = &kFile,
    .preset = setKind<kUpgrades>,
};
