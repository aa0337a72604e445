/*
 * Tests arrangeHashTable on 8-slot tables and pictures the result as one character per slot.
 * Entries get check words built from their block number, so each file's full entry can be found
 * again afterwards. One test traces placement cases, each checked against an expected picture and
 * for no file lost. The other checks the two failures: a nameless file whose slot is taken, and a
 * full table.
 */
#include "tools/w3text/archive_hash_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

HashEntry fileEntry(uint32_t block) {
  HashEntry entry;
  // Distinct check words per block make the find in the first test match exactly one file's entry.
  entry.nameA = 0xA0 + block;
  entry.nameB = 0xB0 + block;
  entry.locale = 0;
  entry.platform = 0;
  entry.reserved = 0;
  entry.block = block;
  return entry;
}

FileSlot named(uint32_t block, uint32_t start, std::optional<uint32_t> slot) {
  return FileSlot{fileEntry(block), start, slot};
}

FileSlot nameless(uint32_t block, uint32_t slot) {
  return FileSlot{fileEntry(block), std::nullopt, slot};
}

// What each slot holds: "." free, "x" deleted, else the block's number.
std::string occupancy(const std::vector<HashEntry>& table) {
  std::string shown;
  for (const HashEntry& entry : table) {
    // The '0' + block digit only reads right for blocks 0 to 9, enough for these cases.
    shown += entry.block == HashEntry::kFree      ? '.'
             : entry.block == HashEntry::kDeleted ? 'x'
                                                  : static_cast<char>('0' + entry.block);
  }
  return shown;
}

TEST(ArchiveHashTable, ArrangesFilesBySlotAndByStart) {
  // In "a file whose slot is taken by another", block 1 finds slot 4 held by block 0, probes 4 and
  // 5 (both taken) and lands in 6, giving "....021.".
  struct Case {
    const char* what;
    std::vector<FileSlot> files;
    std::vector<uint32_t> deleted;
    std::string table;
  } cases[] = {
      {"every file back in its slot", {named(0, 5, 5), named(1, 6, 6), nameless(2, 1)}, {},
       ".2...01."},
      {"the original's deleted slots stay deleted", {named(0, 2, 3)}, {2}, "..x0...."},
      // A search for the file starts at 1 and must not stop at a free 2.
      {"the run from a file's start to its slot is kept open", {named(0, 1, 3)}, {},
       ".xx0...."},
      {"a run wraps around the end", {named(0, 6, 1)}, {}, "x0....xx"},
      {"a file without a slot goes to the first free slot from its start",
       {named(0, 2, 2), named(1, 3, 3), named(2, 2, std::nullopt)}, {}, "..012..."},
      {"a file whose slot is taken by another goes from its start",
       {named(0, 4, 4), named(2, 5, 5), named(1, 4, 4)}, {}, "....021."},
      {"a deleted slot takes a new file", {named(0, 2, std::nullopt)}, {2}, "..0....."},
  };
  for (const Case& c : cases) {
    std::string problem;
    std::optional<std::vector<HashEntry>> table = arrangeHashTable(8, c.files, c.deleted, &problem);
    ASSERT_TRUE(table) << c.what << ": " << problem;
    EXPECT_EQ(occupancy(*table), c.table) << c.what;
    for (const FileSlot& file : c.files) {
      // The picture alone would not show an entry overwritten by another with the same block, so
      // every full entry is looked for.
      EXPECT_NE(std::find(table->begin(), table->end(), file.entry), table->end()) << c.what;
    }
  }
}

TEST(ArchiveHashTable, FilesThatCannotBePlaced) {
  std::string problem;
  // Block 1 has no start to probe from once block 0 holds slot 3, so the first check fails.
  EXPECT_FALSE(arrangeHashTable(8, {named(0, 3, 3), nameless(1, 3)}, {}, &problem));
  EXPECT_EQ(problem, "the file of block 1 has no known name and its slot 3 is taken");
  std::vector<FileSlot> many;
  // Five files in four slots: the fifth finds every slot taken.
  for (uint32_t block = 0; block < 5; ++block) many.push_back(named(block, 0, std::nullopt));
  EXPECT_FALSE(arrangeHashTable(4, many, {}, &problem));
  EXPECT_EQ(problem, "the hash table of 4 entries is full");
}

}  // namespace
