#include "formats/info/info_game_version.h"

#include "framework/binary_file.h"

namespace {

// Format 27 (1.31) was the first to store the game version: after the
// format, the map version and the editor version come major, minor, patch
// and build.
constexpr int kFirstFormatWithGameVersion = 27;
constexpr std::size_t kMajorOffset = 12;

int32_t int32At(std::string_view bytes, std::size_t offset) {
  return decodeInt32(reinterpret_cast<const unsigned char*>(bytes.data() + offset));
}

}  // namespace

int infoGameVersion(std::string_view head) {
  if (head.size() < kMajorOffset + 8) return -1;
  if (int32At(head, 0) < kFirstFormatWithGameVersion) return -1;
  int32_t major = int32At(head, kMajorOffset);
  int32_t minor = int32At(head, kMajorOffset + 4);
  if (major < 0 || major > 1000 || minor < 0 || minor > 99) return -1;
  return major * 100 + minor;
}
