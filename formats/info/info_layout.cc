#include "formats/info/info_layout.h"

namespace {

using namespace layout;

enum Slot { kFormat, kColumns };

// Format 18 is Reign of Chaos; 25 The Frozen Throne up to game 1.30; 26 to
// 33 the editors of 1.31 to 2.0.
constexpr bool knownFormat(const Slots& s) {
  return s[kFormat] == 18 || (s[kFormat] >= 25 && s[kFormat] <= 33);
}
constexpr bool isReignOfChaos(const Slots& s) { return s[kFormat] < 25; }
constexpr bool isFrozenThrone(const Slots& s) { return s[kFormat] >= 25; }
// From 1.31 on the file records the game that saved it.
constexpr bool hasGameVersion(const Slots& s) { return s[kFormat] >= 27; }
constexpr bool hasScriptLanguage(const Slots& s) { return s[kFormat] >= 28; }
// Formats 29 and 30 were never seen; the graphics modes and the game data
// version are placed where they fit every file of 31 and later.
constexpr bool hasGraphicsModes(const Slots& s) { return s[kFormat] >= 29; }
constexpr bool hasGameDataVersion(const Slots& s) { return s[kFormat] >= 30; }
constexpr bool hasEnemyMasks(const Slots& s) { return s[kFormat] >= 31; }
constexpr bool hasCameraZoom(const Slots& s) { return s[kFormat] >= 32; }
constexpr bool hasMinCameraZoom(const Slots& s) { return s[kFormat] >= 33; }
// The first 1.31 formats wrote the script language after the item tables.
constexpr bool hasTrailingScriptLanguage(const Slots& s) {
  return s[kFormat] == 26 || s[kFormat] == 27;
}

// An enumeration's names index its values; "0" stands for a value 0 that
// has no name, so that it reads back as itself.
constexpr const char* kControllers[] = {"0", "human", "computer", "neutral", "rescuable",
                                        nullptr};
constexpr const char* kAvailabilities[] = {"off", "available", "researched", nullptr};
constexpr const char* kColumnTypes[] = {"unit", "building", "item", nullptr};
constexpr const char* kScriptLanguages[] = {"jass", "lua", nullptr};
constexpr const char* kGameDataSets[] = {"default", "custom", "melee", nullptr};

// A count and that many values of an enumeration, to the end of the line.
constexpr Entry enumArray(const char* label, const char* const* names) {
  Entry e = array(label, EntryKind::kEnum);
  e.names = names;
  return e;
}

// Ally and enemy masks: a bit per player, low then high priority.
constexpr Entry kPlayerEntries[] = {
    line(".player"),
    i32().named("number"),
    enumeration("controller", kControllers),
    i32("race"),
    // 1 when the player always starts at its own start location.
    i32("fixed"),
    string("name"),
    real("start"), real(),
    u32("allies"), u32(),
    u32("enemies").when(hasEnemyMasks), u32().when(hasEnemyMasks),
};
constexpr Record kPlayer{"player", kPlayerEntries};

constexpr Entry kForceEntries[] = {
    line(".force"),
    u32("flags"),
    u32("playerMask"),
    string("name"),
};
constexpr Record kForce{"force", kForceEntries};

constexpr Entry kUpgradeEntries[] = {
    line(".upgrade"),
    u32("playerMask"),
    id("id"),
    i32("level"),
    enumeration("availability", kAvailabilities),
};
constexpr Record kUpgrade{"upgrade", kUpgradeEntries};

// An ability, unit or item the players of the mask may not use.
constexpr Entry kTechEntries[] = {
    line(".tech"),
    u32("playerMask"),
    id("id"),
};
constexpr Record kTech{"tech", kTechEntries};

// A row of a random unit table: its chance in percent and an identifier
// for each column (four zero bytes where the cell is empty).
constexpr Entry kUnitRowEntries[] = {
    line(".row"),
    i32("chance"),
    repeat(nullptr, EntryKind::kId, kColumns).named("identifiers"),
};
constexpr Record kUnitRow{"row", kUnitRowEntries};

// The number is what placed random units refer to.
constexpr Entry kUnitTableEntries[] = {
    line(".unitTable"),
    i32().named("number"),
    string("name"),
    // The kind of each column; each row holds as many identifiers.
    enumArray("columns", kColumnTypes).into(kColumns),
    list(kUnitRow),
};
constexpr Record kUnitTable{"unit table", kUnitTableEntries};

// Chance then item id, the other way round from the dropped items of the
// placed units and doodads.
constexpr Entry kItemEntries[] = {
    line(".item"),
    i32("chance"),
    id("id"),
};
constexpr Record kItem{"item", kItemEntries};
// One item of a set drops, chosen by the chances.
constexpr Entry kItemSetEntries[] = {line(".itemSet"), list(kItem)};
constexpr Record kItemSet{"item set", kItemSetEntries};

// The number is what the item drops of placed units and doodads refer to.
constexpr Entry kItemTableEntries[] = {
    line(".itemTable"),
    i32().named("number"),
    string("name"),
    list(kItemSet),
};
constexpr Record kItemTable{"item table", kItemTableEntries};

// Formats 26 and 27 stored the script language after everything else (0 in
// every file seen); a group of its own keeps it after the tables in the
// text, where the file has it.
constexpr Entry kTrailingScriptLanguageEntries[] = {
    line(".trailingScriptLanguage"),
    enumeration(nullptr, kScriptLanguages).named("trailing script language"),
};
constexpr Record kTrailingScriptLanguage{"trailing script language",
                                         kTrailingScriptLanguageEntries};

constexpr Entry kFileEntries[] = {
    line(".version"),
    i32().named("version").into(kFormat).accepting(knownFormat, "18 or 25 to 33"),
    // The map's version, one more at each save.
    i32("saves"),
    i32("editorRevision"),
    // Major, minor, patch and build of the game that saved the map.
    line(".gameVersion").when(hasGameVersion),
    i32().named("game version").when(hasGameVersion),
    i32().when(hasGameVersion), i32().when(hasGameVersion), i32().when(hasGameVersion),

    line(".name"), string().named("name"),
    line(".author"), string().named("author"),
    line(".description"), string().named("description"),
    // A text the editor shows, such as "1-4"; the players are the list below.
    line(".recommendedPlayers"), string().named("recommended players"),

    // Four corners, x then y: bottom left, top right, top left, bottom right.
    line(".cameraBounds"), real().named("camera bounds"),
    real(), real(), real(), real(), real(), real(), real(),
    // The margins, in tiles, between the camera bounds and the map's edges:
    // left, right, bottom, top.
    line(".cameraComplements"), i32().named("camera complements"), i32(), i32(), i32(),
    line(".playableArea"), i32("width"), i32("height"),
    // Bit flags: hide the minimap in previews, melee map, fixed forces, ...
    line(".flags"), u32().named("flags"),
    // The letter of the tileset, as a byte: 76 is L for Lordaeron summer.
    byte("tileset"),

    // Reign of Chaos: the number of the campaign background.
    line(".campaignBackground").when(isReignOfChaos),
    i32().named("campaign background").when(isReignOfChaos),
    // The Frozen Throne: a preset loading screen (-1 for none) or a model.
    line(".loadingScreen").when(isFrozenThrone),
    i32("background").when(isFrozenThrone),
    string("model").when(isFrozenThrone),
    line(".loadingText"), string().named("loading text"),
    line(".loadingTitle"), string().named("loading title"),
    line(".loadingSubtitle"), string().named("loading subtitle"),
    // Reign of Chaos: the number of the loading screen.
    line(".loadingScreenNumber").when(isReignOfChaos),
    i32().named("loading screen number").when(isReignOfChaos),
    // The Frozen Throne: the game data the map is played with.
    line(".gameDataSet").when(isFrozenThrone),
    enumeration(nullptr, kGameDataSets).named("game data set").when(isFrozenThrone),

    line(".prologuePath").when(isFrozenThrone),
    string().named("prologue path").when(isFrozenThrone),
    line(".prologueText"), string().named("prologue text"),
    line(".prologueTitle"), string().named("prologue title"),
    line(".prologueSubtitle"), string().named("prologue subtitle"),

    // Terrain fog: the style, the heights where it starts and ends, its
    // density and its colour (four bytes in file order).
    line(".fog").when(isFrozenThrone),
    i32().named("fog style").when(isFrozenThrone),
    real("zRange").when(isFrozenThrone), real().when(isFrozenThrone),
    real("density").when(isFrozenThrone),
    byte("color").when(isFrozenThrone), byte().when(isFrozenThrone),
    byte().when(isFrozenThrone), byte().when(isFrozenThrone),
    // The weather effect all over the map, <NONE> for none.
    line(".weather").when(isFrozenThrone), id().named("weather").when(isFrozenThrone),
    line(".soundEnvironment").when(isFrozenThrone),
    string().named("sound environment").when(isFrozenThrone),
    // The tileset whose lighting the map uses (0 for its own), as a byte.
    line(".lightEnvironment").when(isFrozenThrone),
    byte().named("light environment").when(isFrozenThrone),
    line(".waterTint").when(isFrozenThrone),
    byte().named("water tint").when(isFrozenThrone), byte().when(isFrozenThrone),
    byte().when(isFrozenThrone), byte().when(isFrozenThrone),

    line(".scriptLanguage").when(hasScriptLanguage),
    enumeration(nullptr, kScriptLanguages).named("script language").when(hasScriptLanguage),
    // 1 SD, 2 HD, 3 both.
    line(".graphicsModes").when(hasGraphicsModes),
    u32().named("graphics modes").when(hasGraphicsModes),
    // 0 Reign of Chaos, 1 The Frozen Throne.
    line(".gameDataVersion").when(hasGameDataVersion),
    u32().named("game data version").when(hasGameDataVersion),
    // The zooms the flags may force on the players' cameras.
    line(".cameraZoom").when(hasCameraZoom),
    i32("default").when(hasCameraZoom),
    i32("max").when(hasCameraZoom),
    i32("min").when(hasMinCameraZoom),

    list(kPlayer).opened(".players").closed(".endPlayers"),
    list(kForce).opened(".forces").closed(".endForces"),
    // Protected maps end after the forces (often with a byte 0xFF) or
    // after the upgrades.
    list(kUpgrade).opened(".upgrades").closed(".endUpgrades").mayEndHere(),
    list(kTech).opened(".techs").closed(".endTechs").mayEndHere(),
    list(kUnitTable).opened(".unitTables").closed(".endUnitTables"),
    list(kItemTable).opened(".itemTables").closed(".endItemTables").when(isFrozenThrone),
    group(kTrailingScriptLanguage).when(hasTrailingScriptLanguage),
};
constexpr Record kFile{"info file", kFileEntries};

}  // namespace

const Layout kInfoLayout{
    .title = "Info",
    .section = "Info",
    .binaryName = "war3map.w3i",
    .textName = "Info.txt",
    .root = &kFile,
};
