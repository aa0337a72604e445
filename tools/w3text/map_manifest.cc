/*
 * Writes and reads the rebuild text of an unpacked map, and holds the path rules that keep pack
 * inside its folder. writeManifest prints the header bytes, the archive settings and one line per
 * file, and leaves out values that follow from others or are zero. readManifest parses the same
 * tags back, checks each value's range, refuses paths that leave the folder, and then pads the
 * header with the zeros the writer dropped. completedListfile adds to a map's (listfile) the names
 * of files put in the folder after unpack.
 */
#include "tools/w3text/map_manifest.h"

#include <bit>
#include <cctype>
#include <set>

#include "framework/lossless_text.h"
#include "framework/message.h"
#include "framework/text_file.h"
#include "framework/text_lines.h"

namespace {

// Header bytes per .headerBytes line: a header whose used part is 41 bytes gives one line of 32
// bytes and one of 9.
constexpr std::size_t kHeaderBytesPerLine = 32;
// The highest slot a line accepts, the largest signed 32-bit value.
constexpr int64_t kMaxSlot = 0x7FFFFFFF;
// The archive lies at most this far into the map file.
constexpr int64_t kMaxHeaderSize = 1 << 24;

std::string hexNumber(uint64_t value) {
  return formatMessage("0x%llx", static_cast<unsigned long long>(value));
}

// Parses a word made of 0x and 1 to 16 hex digits, in either case, and fails unless the value is
// at most high. Sixteen digits are what 64 bits hold, so the shift never drops bits. A decimal
// word such as 512 has no 0x and fails.
uint64_t readHexNumber(TextLines& lines, uint64_t high) {
  std::string_view word = lines.word("a number");
  uint64_t value = 0;
  bool good = word.size() > 2 && word.size() <= 18 && word.substr(0, 2) == "0x";
  for (std::size_t i = 2; good && i < word.size(); ++i) {
    char c = word[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    good = digit >= 0;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  if (!good || value > high) {
    lines.fail(formatMessage("%.*s is not a hexadecimal number from 0x0 to %s",
                             static_cast<int>(word.size()), word.data(),
                             hexNumber(high).c_str()));
  }
  return value;
}

// Reads a quoted text or as path and refuses one that could leave the folder, such as ../a or
// /etc/a.
std::string readPath(TextLines& lines) {
  std::string path;
  lines.quoted(&path);
  if (!isInsidePath(path)) lines.fail("\"" + path + "\" is not a path inside the folder");
  return path;
}

// Reads a whole number in [low, high] that has exactly one bit set: 4096 passes, 4000 fails.
uint32_t readPowerOfTwo(TextLines& lines, int64_t low, int64_t high) {
  int64_t value = lines.integer(low, high);
  if (!std::has_single_bit(static_cast<uint64_t>(value))) {
    lines.fail(formatMessage("%lld is not a power of two", static_cast<long long>(value)));
  }
  return static_cast<uint32_t>(value);
}

// The labelled values after the name of a .file or .nameless line, in any
// order.
void readFileValues(TextLines& lines, bool fromArchive, ManifestFile& file) {
  AddedFile& entry = file.entry;
  while (!lines.atLineEnd()) {
    std::string_view label = lines.word("a label");
    // Archive labels are accepted only when the manifest is of an archive; in a folder's manifest
    // they fall through to unknown label.
    if (fromArchive && label == "slot") {
      entry.slot = static_cast<uint32_t>(lines.integer(0, kMaxSlot));
    } else if (fromArchive && label == "locale") {
      entry.locale = static_cast<uint16_t>(lines.integer(0, 0xFFFF));
    } else if (fromArchive && label == "flags") {
      entry.flags = static_cast<uint32_t>(readHexNumber(lines, 0xFFFFFFFF));
    } else if (fromArchive && label == "time") {
      entry.time = readHexNumber(lines, UINT64_MAX);
    } else if (label == "text") {
      file.text = readPath(lines);
    } else if (label == "as") {
      file.path = readPath(lines);
    } else {
      lines.fail(formatMessage("unknown label %.*s", static_cast<int>(label.size()),
                               label.data()));
    }
  }
  // text and as are exclusive because inFolder picks exactly one place for the file.
  if (!file.text.empty() && !file.path.empty()) {
    lines.fail("a file lies in a text or as it is, not both");
  }
  // A nameless file has no name to derive a path from, so it must say where it lies; a text path
  // also satisfies this check.
  if (!entry.named && file.text.empty() && file.path.empty()) {
    lines.fail("a file without a name needs the path it lies under (as \"...\")");
  }
  // A nameless file must give its slot, since it has no name to be found by.
  if (!entry.named && !entry.slot) lines.fail("a file without a name needs its slot");
  // With neither text nor as, the path defaults to the name with backslashes turned into slashes,
  // which is also the case in which writeManifest leaves out the as.
  if (file.path.empty() && file.text.empty()) {
    // The name comes from the archive, or from a hand-edited line: "..\x"
    // would make pack read, and a pack into a folder write, outside DIR.
    file.path = folderPath(entry.name);
    if (!isInsidePath(file.path)) {
      lines.fail("\"" + entry.name +
                 "\" is no path inside the folder; give the path it lies under (as \"...\")");
    }
  }
}

}  // namespace

// Splits on '/' only and refuses any part that is empty, '.' or '..'. So an empty path, a leading
// or trailing slash and a double slash all fail. Backslashes are no separator here, which is why
// names go through folderPath first.
bool isInsidePath(std::string_view path) {
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos
                                                   ? std::string_view::npos
                                                   : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string folderPath(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string completedListfile(std::string_view listfile, const MapManifest& manifest) {
  // Comparison key: lower case with '\' for '/', so war3mapimported/a.MDX and
  // war3mapImported\A.mdx give the same key.
  auto key = [](std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
  };
  std::set<std::string> listed;
  // Entries end at CR, LF or ';'. The empty entry between a CR and its LF only adds an empty key.
  for (std::size_t start = 0; start < listfile.size();) {
    std::size_t end = listfile.find_first_of("\r\n;", start);
    if (end == std::string_view::npos) end = listfile.size();
    listed.insert(key(listfile.substr(start, end - start)));
    start = end + 1;
  }
  std::string completed(listfile);
  for (const ManifestFile& file : manifest.files) {
    const std::string& name = file.entry.name;
    // Only the files added after unpack: one that came from the archive
    // (it has a slot) was missing from the list there too, named by the
    // editors' names or the import list, and a plain unpack and pack gives
    // the list back as it was.
    if (!manifest.fromArchive || file.entry.slot || !file.entry.named) continue;
    // Names starting with '(' such as (listfile) are left out. insert's second tells of a name
    // already listed, including one added earlier in this loop.
    if (name.front() == '(' || !listed.insert(key(name)).second) continue;
    // A list that does not end in a line feed gets CRLF first: war3map.j becomes war3map.j, CRLF,
    // then the new names.
    if (!completed.empty() && completed.back() != '\n') completed += "\r\n";
    completed += name + "\r\n";
  }
  return completed;
}

bool writeManifest(const MapManifest& manifest, FILE* output) {
  std::string text = "// w3text map: how w3text pack makes the map again from this folder\n";
  text += manifest.fromArchive ? ".map archive\n" : ".map folder\n";
  if (!manifest.header.empty()) {
    text += formatMessage(".header size %zu\n", manifest.header.size());
    // Up to its last byte that is not zero; the rest is zeros.
    std::size_t used = manifest.header.find_last_not_of('\0') + 1;
    const auto* header = reinterpret_cast<const unsigned char*>(manifest.header.data());
    for (std::size_t at = 0; at < used; at += kHeaderBytesPerLine) {
      text += ".headerBytes ";
      appendHex(text, header + at, std::min(kHeaderBytesPerLine, used - at));
      text += "\n";
    }
  }
  const ArchiveSettings& settings = manifest.settings;
  // Folder manifests carry no archive settings, and readManifest refuses those tags for them.
  if (manifest.fromArchive) {
    text += formatMessage(".archive hashTable %u sectorSize %u\n", settings.hashTableSize,
                          settings.sectorSize);
    if (settings.attributes) {
      text += formatMessage(".attributes slot %u flags %s holds %s\n", settings.attributes->slot,
                            hexNumber(settings.attributes->flags).c_str(),
                            hexNumber(settings.attributes->mask).c_str());
    }
    if (!settings.deletedSlots.empty()) {
      text += ".deletedSlots";
      for (uint32_t slot : settings.deletedSlots) text += formatMessage(" %u", slot);
      text += "\n";
    }
  }
  for (const ManifestFile& file : manifest.files) {
    const AddedFile& entry = file.entry;
    if (entry.named) {
      text += ".file ";
      appendQuoted(text, entry.name);
    } else {
      text += ".nameless " + hexNumber(entry.nameA) + " " + hexNumber(entry.nameB);
    }
    if (manifest.fromArchive) {
      // Slot, locale and time appear only when present or nonzero; flags always appear.
      if (entry.slot) text += formatMessage(" slot %u", *entry.slot);
      if (entry.locale != 0) text += formatMessage(" locale %u", entry.locale);
      text += " flags " + hexNumber(entry.flags);
      if (entry.time != 0) text += " time " + hexNumber(entry.time);
    }
    if (!file.text.empty()) {
      text += " text ";
      appendQuoted(text, file.text);
    } else if (!entry.named || file.path != folderPath(entry.name)) {
      text += " as ";
      appendQuoted(text, file.path);
    }
    text += "\n";
  }
  text += ".endMap\n";
  TextBuffer disk;
  disk.append(text);
  return std::fwrite(disk.data(), 1, disk.size(), output) == disk.size();
}

MapManifest readManifest(FILE* text) {
  TextLines lines(text);
  MapManifest manifest;
  lines.expectLine(".map");
  std::string_view origin = lines.word("archive or folder");
  if (origin != "archive" && origin != "folder") {
    lines.fail(formatMessage("expected archive or folder, found %.*s",
                             static_cast<int>(origin.size()), origin.data()));
  }
  manifest.fromArchive = origin == "archive";
  lines.finishLine();
  ArchiveSettings& settings = manifest.settings;
  bool archiveLine = false;
  int64_t headerSize = 0;
  for (;;) {
    std::string_view tag = lines.peekTag();
    if (tag.empty()) lines.fail("the text ends where .endMap was expected");
    lines.take();
    if (tag == ".endMap") {
      lines.finishLine();
      break;
    }
    // The header, archive, attributes, deleted-slot and nameless tags belong only to an archive;
    // in a folder's manifest they reach the unexpected branch.
    if (manifest.fromArchive && tag == ".header") {
      lines.expectWord("size");
      // Up to 2^24 bytes. Whether the size is a multiple of 512 is checked only after .endMap, so
      // that error names the .endMap line.
      headerSize = lines.integer(0, kMaxHeaderSize);
    } else if (manifest.fromArchive && tag == ".headerBytes") {
      lines.hex(&manifest.header);
      // Compares the bytes read so far with the size from .header, so .header has to come before
      // any .headerBytes line; without it the size is 0 and any byte fails.
      if (static_cast<int64_t>(manifest.header.size()) > headerSize) {
        lines.fail(formatMessage("the header bytes are more than its size, %lld",
                                 static_cast<long long>(headerSize)));
      }
    } else if (manifest.fromArchive && tag == ".archive") {
      lines.expectWord("hashTable");
      // Any size an archive is read with, even one the archive library
      // does not make: pack then makes one of its own, and says so.
      settings.hashTableSize = static_cast<uint32_t>(lines.integer(1, kMaxTableEntries));
      lines.expectWord("sectorSize");
      // A power of two from 512 to 2^24.
      settings.sectorSize = readPowerOfTwo(lines, 512, 1 << 24);
      archiveLine = true;
    } else if (manifest.fromArchive && tag == ".attributes") {
      AttributesFile attributes;
      lines.expectWord("slot");
      attributes.slot = static_cast<uint32_t>(lines.integer(0, kMaxSlot));
      lines.expectWord("flags");
      attributes.flags = static_cast<uint32_t>(readHexNumber(lines, 0xFFFFFFFF));
      lines.expectWord("holds");
      attributes.mask = static_cast<uint32_t>(readHexNumber(lines, 0xFFFFFFFF));
      settings.attributes = attributes;
    } else if (manifest.fromArchive && tag == ".deletedSlots") {
      while (!lines.atLineEnd()) {
        settings.deletedSlots.push_back(static_cast<uint32_t>(lines.integer(0, kMaxSlot)));
      }
    } else if (tag == ".file") {
      ManifestFile file;
      lines.quoted(&file.entry.name);
      if (file.entry.name.empty()) lines.fail("a file's name is empty");
      readFileValues(lines, manifest.fromArchive, file);
      manifest.files.push_back(std::move(file));
    } else if (manifest.fromArchive && tag == ".nameless") {
      ManifestFile file;
      file.entry.named = false;
      file.entry.nameA = static_cast<uint32_t>(readHexNumber(lines, 0xFFFFFFFF));
      file.entry.nameB = static_cast<uint32_t>(readHexNumber(lines, 0xFFFFFFFF));
      readFileValues(lines, manifest.fromArchive, file);
      manifest.files.push_back(std::move(file));
    } else {
      lines.fail(formatMessage("unexpected %.*s", static_cast<int>(tag.size()), tag.data()));
    }
    lines.finishLine();
  }
  if (manifest.fromArchive) {
    // The hash table and sector sizes come only from this line, so an archive's manifest must have
    // it.
    if (!archiveLine) lines.fail("the map of an archive needs its .archive line");
    // A size of 0 (no header) passes; a size of 100 fails.
    if (headerSize % 512 != 0) {
      lines.fail(formatMessage("the header's size %lld is not a multiple of 512",
                               static_cast<long long>(headerSize)));
    }
    // Pads the bytes read out to the declared size with the zeros writeManifest left out; a
    // folder's header stays empty.
    manifest.header.resize(static_cast<std::size_t>(headerSize), '\0');
  }
  return manifest;
}
