// The hash table of an archive: the slots through which a file is found by
// its name, and the arrangement that w3text gives it when it rebuilds an
// archive.
//
// A name is looked for from the slot its table-offset hash picks, slot
// after slot, until an entry with its two check words or a free slot; a
// deleted slot does not end the search. StormLib places the files it adds
// by these rules; w3text then puts each file back in the slot it had in the
// map it came from, which keeps reachable the files whose names nobody
// knows (only their check words and their slot are known).
#ifndef TOOLS_W3TEXT_ARCHIVE_HASH_TABLE_H_
#define TOOLS_W3TEXT_ARCHIVE_HASH_TABLE_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct HashEntry {
  static constexpr uint32_t kFree = 0xFFFFFFFF;     // never used: ends a search
  static constexpr uint32_t kDeleted = 0xFFFFFFFE;  // used once: a search goes on

  uint32_t nameA = kFree;
  uint32_t nameB = kFree;
  uint16_t locale = 0xFFFF;
  uint8_t platform = 0xFF;
  uint8_t reserved = 0xFF;
  uint32_t block = kFree;  // the file's index in the block table, or kFree, kDeleted

  bool holdsFile() const { return block != kFree && block != kDeleted; }
  bool operator==(const HashEntry&) const = default;
};

// A file to place in a table being arranged.
struct FileSlot {
  HashEntry entry;  // the check words, locale and block of the file
  // Where a search for the name starts, when the name is known.
  std::optional<uint32_t> start;
  // The slot the file had in the original archive, when it came from one
  // whose table had the same size.
  std::optional<uint32_t> slot;
};

// A table of size slots (a power of two) holding every file: each in its
// original slot where it has one and the slot is not taken; the others,
// which need a known name, from their start as StormLib places them;
// deletedSlots (of the original) deleted again. A free slot between a
// file's start and its slot becomes deleted, so that no search for it ends
// early. Nothing, with problem set, when a file cannot be placed.
std::optional<std::vector<HashEntry>> arrangeHashTable(uint32_t size,
                                                       const std::vector<FileSlot>& files,
                                                       const std::vector<uint32_t>& deletedSlots,
                                                       std::string* problem);

// Reads or writes the hash table of the archive whose header lies at
// mpqOffset of file (opened "rb+"); the table is stored enciphered. False,
// with problem set, when the header is not one of a version-1 archive or
// the file cannot be read or written.
bool readHashTable(FILE* file, int64_t mpqOffset, std::vector<HashEntry>* table,
                   std::string* problem);
bool writeHashTable(FILE* file, int64_t mpqOffset, const std::vector<HashEntry>& table,
                    std::string* problem);

#endif  // TOOLS_W3TEXT_ARCHIVE_HASH_TABLE_H_
