/*
 * Builds a map archive through StormLib in a file that already holds the map header, then rewrites
 * its hash table so that files keep the names, check words and slots of the original. create()
 * picks the table size and starts the archive, add() streams each file to the library under the
 * name it is given there and records it in placed_, and finish() closes the archive, reads the
 * table back, finds each recorded file's entry and writes the arranged table over it. Calls go
 * create(), add() per file, then finish(); finish() relies on placed_, tableSize_ and tableChange_
 * as the earlier calls left them.
 */
#include "tools/w3text/archive_writer.h"

#include <StormLib.h>

#include <algorithm>
#include <bit>
#include <cerrno>

#include "framework/message.h"
#include "tools/w3text/archive_hash_table.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/mpq_hashes.h"
#include "tools/w3text/storm_problem.h"

namespace {

constexpr char kListfile[] = "(listfile)";
constexpr char kAttributes[] = "(attributes)";
// The folder of the stand-in names; no map of the editors uses it.
constexpr char kStandInFolder[] = "(w3text)\\";

// The flags of the block table that the library takes when adding a file.
constexpr uint32_t kAddableFlags = MPQ_FILE_IMPLODE | MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED |
                                   MPQ_FILE_FIX_KEY | MPQ_FILE_SINGLE_UNIT |
                                   MPQ_FILE_SECTOR_CRC;
// Removed from nameless files, whose key would come from the name the library is given rather than
// the one the original used.
constexpr uint32_t kCipherFlags = MPQ_FILE_ENCRYPTED | MPQ_FILE_FIX_KEY;

}  // namespace

// finish() sets archive_ to null, so this closes only an archive left unfinished.
ArchiveWriter::~ArchiveWriter() {
  if (archive_) SFileCloseArchive(archive_);
}

bool ArchiveWriter::create(const std::string& path, int64_t mpqOffset,
                           const ArchiveSettings& settings, uint32_t fileCount) {
  path_ = path;
  mpqOffset_ = mpqOffset;
  settings_ = settings;
  // One entry is kept for the (attributes) that the library writes itself.
  const uint32_t reserved = settings.attributes ? 1 : 0;
  // For example, 10 files with attributes need 11 entries, raised to HASH_TABLE_SIZE_MIN when that
  // is larger.
  const uint32_t needed = std::max<uint32_t>(fileCount + reserved, HASH_TABLE_SIZE_MIN);
  tableSize_ = settings.hashTableSize;
  if (tableSize_ != 0 && tableSize_ < needed) {
    tableChange_ = formatMessage(
        "the files are more than the original hash table of %u entries holds", tableSize_);
  } else if (tableSize_ != 0 &&
             (!std::has_single_bit(tableSize_) || tableSize_ > HASH_TABLE_SIZE_MAX)) {
    // An archive is read with a table of any size StormLib opens, but the
    // library makes powers of two up to its maximum only.
    tableChange_ = formatMessage(
        "the archive library makes no hash table of %u entries, the "
        "original's size (only powers of two up to %u)",
        tableSize_, HASH_TABLE_SIZE_MAX);
  }
  // With 11 entries needed, bit_ceil gives 16; a set tableChange_ also makes finish() drop the
  // original slots and deleted slots.
  if (tableSize_ == 0 || !tableChange_.empty()) tableSize_ = std::bit_ceil(needed);
  // bit_ceil can go past the library's maximum when fileCount is large, so the size is checked
  // after rounding.
  if (tableSize_ > HASH_TABLE_SIZE_MAX) {
    problem_ = formatMessage("%u files are more than an archive holds", fileCount);
    return false;
  }

  SFILE_CREATE_MPQ create{};
  create.cbSize = sizeof create;
  create.dwMpqVersion = MPQ_FORMAT_VERSION_1;
  create.dwStreamFlags = STREAM_PROVIDER_FLAT | BASE_PROVIDER_FILE;
  // No (listfile) of the library's own: the map's is added as a file.
  create.dwFileFlags1 = 0;
  // The (attributes) keeps only those original flags that the library accepts when adding a file.
  create.dwFileFlags2 = settings.attributes ? settings.attributes->flags & kAddableFlags : 0;
  create.dwAttrFlags = settings.attributes ? settings.attributes->mask : 0;
  create.dwSectorSize = settings.sectorSize;
  // The library sizes the table for the files and its own (attributes).
  create.dwMaxFileCount = tableSize_ - reserved;
  if (!SFileCreateArchive2(path.c_str(), &create, &archive_)) {
    archive_ = nullptr;
    problem_ = stormProblem("cannot create the archive");
    return false;
  }
  DWORD made = 0;
  DWORD infoSize = 0;
  // finish() arranges slots for a table of tableSize_ entries, so a library that made any other
  // size is refused here.
  if (!SFileGetFileInfo(archive_, SFileMpqHashTableSize, &made, sizeof made, &infoSize) ||
      made != tableSize_) {
    problem_ = formatMessage("the archive library made a hash table of %u entries, not %u", made,
                             tableSize_);
    return false;
  }
  return true;
}

bool ArchiveWriter::add(const AddedFile& file, FILE* data, uint64_t size) {
  Placed placed{file, file.name};
  uint32_t flags = file.flags & kAddableFlags;
  if (!file.named) {
    // Nameless files are numbered by how many files were kept before them, so each kept one has
    // its own name.
    placed.addedAs = formatMessage("%snameless %zu", kStandInFolder, placed_.size());
    flags &= ~kCipherFlags;
  } else if (file.name == kListfile) {
    placed.addedAs = std::string(kStandInFolder) + kListfile;
  }
  // The size is passed to the library as a 32-bit DWORD.
  if (size > 0xFFFFFFFFu) {
    problem_ = "the file is larger than an archive holds";
    return false;
  }
  HANDLE handle = nullptr;
  if (!SFileCreateFile(archive_, placed.addedAs.c_str(), file.time, static_cast<DWORD>(size),
                       file.locale, flags, &handle)) {
    problem_ = stormProblem("cannot add the file to the archive");
    return false;
  }
  static char buffer[1 << 16];
  uint64_t copied = 0;
  bool good = true;
  while (good && copied < size) {
    // Copies in chunks of at most the buffer: 70000 bytes go as 65536, then 4464.
    std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, size - copied));
    std::size_t got = std::fread(buffer, 1, want, data);
    if (got != want) {
      // ferror tells a read error apart from data that ends before size bytes.
      problem_ = std::ferror(data) ? systemProblem("cannot read the file", errno)
                                   : "the file ended early";
      good = false;
    } else if (!SFileWriteFile(handle, buffer, static_cast<DWORD>(got), MPQ_COMPRESSION_ZLIB)) {
      problem_ = stormProblem("cannot add the file to the archive");
      good = false;
    }
    copied += got;
  }
  // The file is finished even after a failure so its handle is released; its own error is reported
  // only when nothing failed before it.
  if (!SFileFinishFile(handle) && good) {
    problem_ = stormProblem("cannot add the file to the archive");
    good = false;
  }
  // Only files the library took are recorded, and finish() places each of them.
  if (good) placed_.push_back(std::move(placed));
  return good;
}

bool ArchiveWriter::finish() {
  // Closing first makes the library write its hash table to disk before it is read back here.
  bool closed = SFileCloseArchive(archive_);
  archive_ = nullptr;
  if (!closed) {
    problem_ = stormProblem("cannot complete the archive");
    return false;
  }
  FILE* file = std::fopen(path_.c_str(), "rb+");
  if (!file) {
    problem_ = systemProblem("cannot reopen the archive", errno);
    return false;
  }
  std::vector<HashEntry> built;
  // When the table cannot be read, good stays false, no file is placed, and the file is still
  // closed below.
  bool good = readHashTable(file, mpqOffset_, &built, &problem_);

  // The entry the library made for a name, by its check words and locale.
  auto blockOf = [&built](const std::string& name, uint16_t locale) -> const HashEntry* {
    uint32_t a = mpqHash(name, MpqHash::kNameA);
    uint32_t b = mpqHash(name, MpqHash::kNameB);
    for (const HashEntry& entry : built) {
      if (entry.holdsFile() && entry.nameA == a && entry.nameB == b && entry.locale == locale) {
        return &entry;
      }
    }
    return nullptr;
  };
  std::vector<FileSlot> slots;
  auto place = [&](const std::string& addedAs, const std::string& name, bool named,
                   const AddedFile& added) {
    // The entry is found under the name the library was given; the check words written are those
    // of the real name.
    const HashEntry* entry = blockOf(addedAs, added.locale);
    if (!entry) {
      problem_ = "the archive library did not keep the file " + addedAs;
      return false;
    }
    FileSlot slot;
    slot.entry = *entry;
    // Nameless files keep the check words recorded from the original archive.
    slot.entry.nameA = named ? mpqHash(name, MpqHash::kNameA) : added.nameA;
    slot.entry.nameB = named ? mpqHash(name, MpqHash::kNameB) : added.nameB;
    // Only named files get a start from the table-offset hash of their real name.
    if (named) slot.start = mpqHash(name, MpqHash::kTableOffset);
    // The original slot is kept only when the table has the settings' size.
    if (tableChange_.empty()) slot.slot = added.slot;
    slots.push_back(slot);
    return true;
  };
  for (const Placed& placed : placed_) {
    if (!good) break;
    good = place(placed.addedAs, placed.file.name, placed.file.named, placed.file);
  }
  // The library's (attributes) is placed too, in the slot the original gave it.
  if (good && settings_.attributes) {
    AddedFile attributes;
    attributes.name = kAttributes;
    attributes.slot = settings_.attributes->slot;
    good = place(kAttributes, kAttributes, true, attributes);
  }
  if (good) {
    std::optional<std::vector<HashEntry>> table = arrangeHashTable(
        tableSize_, slots, tableChange_.empty() ? settings_.deletedSlots : std::vector<uint32_t>(),
        &problem_);
    good = table && writeHashTable(file, mpqOffset_, *table, &problem_);
  }
  // A failed close is reported only when everything before it succeeded.
  if (std::fclose(file) != 0 && good) {
    problem_ = systemProblem("cannot write the archive", errno);
    good = false;
  }
  return good;
}
