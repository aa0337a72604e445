#include "tools/w3text/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support.h"
#include "tools/w3text/archive_test_support.h"
#include "tools/w3text/mpq_hashes.h"

namespace {

// The offset in the archive at path of the named file's data, where a
// compressed file stored in sectors starts with its table of sector offsets.
uint64_t dataOffset(const std::string& path, const char* name) {
  HANDLE archive = nullptr;
  HANDLE file = nullptr;
  ULONGLONG offset = 0;
  DWORD needed = 0;
  EXPECT_TRUE(SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive));
  EXPECT_TRUE(SFileOpenFileEx(archive, name, SFILE_OPEN_FROM_MPQ, &file));
  EXPECT_TRUE(SFileGetFileInfo(file, SFileInfoByteOffset, &offset, sizeof offset, &needed));
  SFileCloseFile(file);
  SFileCloseArchive(archive);
  return offset;
}

}  // namespace

// A sector table whose first offset says it is longer than the sectors need
// by a length that is not a whole number of offsets made StormLib read past
// the end of its buffer (found by fuzz_w3text_check_archive). The file is
// refused before the library reads it; the same archive intact reads.
TEST(ArchiveReader, ASectorTableOfAnOddLengthIsRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string info(300, 'i');
  ASSERT_TRUE(writeTestArchive(path, "", {{"war3map.w3i", info}}, false, false));
  uint64_t at = dataOffset(path, "war3map.w3i");
  std::string bytes = readFile(path);
  uint32_t first = 0;
  std::memcpy(&first, bytes.data() + at, 4);
  ASSERT_EQ(first, 8u);  // one sector: its start and its end

  for (uint32_t written : {8u, 11u}) {
    SCOPED_TRACE(written);
    std::memcpy(bytes.data() + at, &written, 4);
    writeFile(path, bytes);
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.problem();
    ASSERT_EQ(reader.files().size(), 1u);
    FILE* copy = streamWith("");
    bool extracted = reader.extract(reader.files()[0], copy);
    std::string copied = streamContents(copy);
    std::fclose(copy);
    if (written == 8) {
      EXPECT_TRUE(extracted) << reader.problem();
      EXPECT_EQ(copied, info);
    } else {
      EXPECT_FALSE(extracted);
      EXPECT_EQ(reader.problem(),
                "the file's sector table in the archive is damaged: it says it is 11 bytes "
                "long, not a whole number of four-byte offsets");
    }
  }
}

// A file stored in one piece is read whole by StormLib into memory of the
// size the block table claims; a claim of 2 GB is refused before that.
TEST(ArchiveReader, AHugeFileInOnePieceIsRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string info(300, 'i');
  ASSERT_TRUE(writeTestArchive(path, "", {{"war3map.w3i", info, MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT}},
                               false, false));
  std::string bytes = readFile(path);
  // The header: the block table's offset at 20 and its entry count at 28;
  // each entry holds the file's offset, stored size, size and flags, and
  // the table is enciphered.
  uint32_t tableAt = 0;
  uint32_t entries = 0;
  std::memcpy(&tableAt, bytes.data() + 20, 4);
  std::memcpy(&entries, bytes.data() + 28, 4);
  ASSERT_EQ(entries, 1u);
  uint32_t entry[4];
  std::memcpy(entry, bytes.data() + tableAt, sizeof entry);
  const uint32_t key = mpqHash("(block table)", MpqHash::kFileKey);
  decipherMpqWords(entry, key);
  ASSERT_EQ(entry[2], info.size());

  for (uint32_t claimed : {300u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(claimed);
    uint32_t changed[4] = {entry[0], entry[1], claimed, entry[3]};
    encipherMpqWords(changed, key);
    std::memcpy(bytes.data() + tableAt, changed, sizeof changed);
    writeFile(path, bytes);
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.problem();
    ASSERT_EQ(reader.files().size(), 1u);
    FILE* copy = streamWith("");
    bool extracted = reader.extract(reader.files()[0], copy);
    std::string copied = streamContents(copy);
    std::fclose(copy);
    if (claimed == 300) {
      EXPECT_TRUE(extracted) << reader.problem();
      EXPECT_EQ(copied, info);
    } else {
      EXPECT_FALSE(extracted);
      EXPECT_EQ(reader.problem(),
                "the archive claims 2147483647 bytes for the file, stored in one piece: more "
                "than the 67108864 bytes a map file is read with");
    }
  }
}

// StormLib allocates the hash and block tables at the sizes the header
// claims before reading them: a claim of 50 million hash entries made it
// ask for 768 MB (found by fuzz_w3text_check_archive). Claims of more than
// 2^20 entries are refused before the library opens the archive.
TEST(ArchiveReader, HugeTableClaimsAreRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string prefix(512, 'h');
  ASSERT_TRUE(writeTestArchive(path, prefix, {{"war3map.w3i", "info"}}, false, false));
  const std::string archive = readFile(path);
  struct Case {
    // Offset in the header: 24 the hash table's entries, 28 the block
    // table's.
    int field;
    uint32_t claimed;
    const char* problem;  // "" when the archive opens
  };
  const Case cases[] = {
      // A table cut short by the file's end is read as far as it goes.
      {24, 1u << 20, ""},
      {24, 0x3000000,
       "the archive's hash table claims 50331648 entries, more than the 1048576 a map holds"},
      {28, 0xFFFFFFFF,
       "the archive's block table claims 4294967295 entries, more than the 1048576 a map holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    std::string bytes = archive;
    std::memcpy(bytes.data() + 512 + c.field, &c.claimed, 4);
    writeFile(path, bytes);
    ArchiveReader reader;
    EXPECT_EQ(reader.open(path), *c.problem == '\0');
    EXPECT_EQ(reader.problem(), c.problem);
  }
}
