/*
 * Finds the hash table through a version-1 archive header, reads it into entries, writes entries
 * back, and builds a new table layout for a rebuilt archive. findTable serves both the read and
 * the write, so both seek to the same offset taken from the same header. The table is stored as
 * enciphered little-endian words, four per entry. arrangeHashTable works in three passes: files
 * into their original slots, the rest probed from their start, then free slots inside each search
 * run turned into deleted slots.
 */
#include "tools/w3text/archive_hash_table.h"

#include <bit>
#include <cerrno>

#include "framework/message.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/mpq_hashes.h"

namespace {

// The table is read and written as it lies in the file, word by word.
static_assert(std::endian::native == std::endian::little);

constexpr uint32_t kArchiveId = 0x1A51504D;  // "MPQ\x1A"
constexpr int kHeaderWords = 8;              // the header of a version-1 archive
constexpr int kEntryWords = 4;

struct TablePlace {
  int64_t offset = 0;  // in the file
  uint32_t size = 0;   // in entries
};

bool findTable(FILE* file, int64_t mpqOffset, TablePlace* place, std::string* problem) {
  uint32_t header[kHeaderWords];
  if (std::fseek(file, mpqOffset, SEEK_SET) != 0 ||
      std::fread(header, sizeof header[0], kHeaderWords, file) != kHeaderWords) {
    *problem = systemProblem("cannot read the archive's header", errno);
    return false;
  }
  // header[3] holds the format version in its low half.
  if (header[0] != kArchiveId || (header[3] & 0xFFFF) != 0) {
    *problem = "the archive's header is not one of a version-1 archive";
    return false;
  }
  // header[4] is relative to the archive's own start, not to the file's, so a map header in front
  // of the archive is skipped by adding mpqOffset.
  place->offset = mpqOffset + header[4];
  place->size = header[6];
  return true;
}

}  // namespace

std::optional<std::vector<HashEntry>> arrangeHashTable(uint32_t size,
                                                       const std::vector<FileSlot>& files,
                                                       const std::vector<uint32_t>& deletedSlots,
                                                       std::string* problem) {
  std::vector<HashEntry> table(size);
  HashEntry deleted;
  deleted.block = HashEntry::kDeleted;
  for (uint32_t slot : deletedSlots) {
    // Deleted slots past the end of this table are dropped, since they came from an original table
    // of another size.
    if (slot < size) table[slot] = deleted;
  }
  // Where each file went, for the runs from its start to be kept open.
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  std::vector<const FileSlot*> unplaced;
  for (const FileSlot& file : files) {
    // When two files claim one slot, the first in files keeps it and the later one is placed by
    // probing; a deleted slot may be taken.
    if (file.slot && *file.slot < size && !table[*file.slot].holdsFile()) {
      table[*file.slot] = file.entry;
      // A nameless file needs no run, because it is found through its slot and check words.
      if (file.start) runs.emplace_back(*file.start % size, *file.slot);
    } else {
      unplaced.push_back(&file);
    }
  }
  // Probing only starts after every original-slot file is placed, so a probed file never takes a
  // slot that such a file needs.
  for (const FileSlot* file : unplaced) {
    if (!file->start) {
      *problem = formatMessage("the file of block %u has no known name and its slot %u is taken",
                               file->entry.block, file->slot.value_or(0));
      return std::nullopt;
    }
    uint32_t slot = *file->start % size;
    uint32_t tried = 0;
    // Deleted slots count as free here. With size 4 and five files all starting at 0, the first
    // four fill 0..3, and the fifth probes 4 times and fails.
    while (table[slot].holdsFile() && tried < size) {
      slot = (slot + 1) % size;
      ++tried;
    }
    if (tried == size) {
      *problem = formatMessage("the hash table of %u entries is full", size);
      return std::nullopt;
    }
    table[slot] = file->entry;
    runs.emplace_back(*file->start % size, slot);
  }
  // A run is filled only after all placements. Only kFree slots change, and the modulo lets a run
  // wrap. For start 6 and slot 1 in 8 slots, slots 6, 7 and 0 become deleted. When start equals
  // the slot, nothing changes.
  for (auto [start, end] : runs) {
    for (uint32_t slot = start; slot != end; slot = (slot + 1) % size) {
      if (table[slot].block == HashEntry::kFree) table[slot] = deleted;
    }
  }
  return table;
}

bool readHashTable(FILE* file, int64_t mpqOffset, std::vector<HashEntry>* table,
                   std::string* problem) {
  TablePlace place;
  if (!findTable(file, mpqOffset, &place, problem)) return false;
  // The product is taken in size_t, so entries times four cannot wrap in 32 bits.
  std::vector<uint32_t> words(static_cast<std::size_t>(place.size) * kEntryWords);
  if (std::fseek(file, place.offset, SEEK_SET) != 0 ||
      std::fread(words.data(), sizeof words[0], words.size(), file) != words.size()) {
    *problem = systemProblem("cannot read the archive's hash table", errno);
    return false;
  }
  decipherMpqWords(words, kHashTableKey);
  table->assign(place.size, HashEntry());
  for (uint32_t i = 0; i < place.size; ++i) {
    const uint32_t* word = &words[i * kEntryWords];
    HashEntry& entry = (*table)[i];
    entry.nameA = word[0];
    entry.nameB = word[1];
    // The third word packs locale into bits 0–15, platform into 16–23 and reserved into 24–31.
    // writeHashTable packs them back the same way.
    entry.locale = static_cast<uint16_t>(word[2] & 0xFFFF);
    entry.platform = static_cast<uint8_t>(word[2] >> 16);
    entry.reserved = static_cast<uint8_t>(word[2] >> 24);
    entry.block = word[3];
  }
  return true;
}

bool writeHashTable(FILE* file, int64_t mpqOffset, const std::vector<HashEntry>& table,
                    std::string* problem) {
  TablePlace place;
  if (!findTable(file, mpqOffset, &place, problem)) return false;
  // The header's entry count fixes how much space the table takes in the file, so a table of
  // another length is refused rather than written over neighbouring data.
  if (place.size != table.size()) {
    *problem = formatMessage("the archive's hash table has %u entries, not %zu", place.size,
                             table.size());
    return false;
  }
  std::vector<uint32_t> words;
  words.reserve(table.size() * kEntryWords);
  for (const HashEntry& entry : table) {
    words.push_back(entry.nameA);
    words.push_back(entry.nameB);
    words.push_back(entry.locale | static_cast<uint32_t>(entry.platform) << 16 |
                    static_cast<uint32_t>(entry.reserved) << 24);
    words.push_back(entry.block);
  }
  // The whole table is enciphered in place after packing, then written over the old one. The
  // fflush makes a failed write show up here and not later.
  encipherMpqWords(words, kHashTableKey);
  if (std::fseek(file, place.offset, SEEK_SET) != 0 ||
      std::fwrite(words.data(), sizeof words[0], words.size(), file) != words.size() ||
      std::fflush(file) != 0) {
    *problem = systemProblem("cannot write the archive's hash table", errno);
    return false;
  }
  return true;
}
