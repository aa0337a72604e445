#include "formats/regions/regions_layout.h"

namespace {

using namespace layout;

enum Slot { kVersion };

// 5 is the released editors' version; the Reign of Chaos betas wrote 2 and
// 3 with the same record.
constexpr bool knownVersion(const Slots& s) {
  return s[kVersion] == 2 || s[kVersion] == 3 || s[kVersion] == 5;
}

constexpr Entry kRegionEntries[] = {
    line(".region"),
    // The rectangle in map coordinates, in this order in the file.
    real("left"),
    real("bottom"),
    real("right"),
    real("top"),
    string("name"),
    // The editor's creation number, which triggers (gg_rct_...) and
    // waygates refer to.
    i32("id"),
    // The weather effect in the region, four zero bytes for none.
    id("weather"),
    // The sound variable played in the region, "" for none.
    string("sound"),
    // The colour the editor draws the region in, stored blue first; the
    // fourth byte is 255 in every file the editors wrote.
    byte("blue"),
    byte("green"),
    byte("red"),
    byte("alpha"),
};
constexpr Record kRegion{"region", kRegionEntries};

constexpr Entry kFileEntries[] = {
    line(".version"),
    i32().named("version").into(kVersion).accepting(knownVersion, "2, 3 or 5"),
    list(kRegion).opened(".regions").closed(".endRegions"),
};
constexpr Record kFile{"regions file", kFileEntries};

}  // namespace

const Layout kRegionsLayout{
    .title = "Regions",
    .section = "Regions",
    .binaryName = "war3map.w3r",
    .textName = "Regions.txt",
    .root = &kFile,
};
