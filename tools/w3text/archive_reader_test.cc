#include "tools/w3text/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support.h"
#include "tools/w3text/archive_test_support.h"
#include "tools/w3text/mpq_hashes.h"

namespace {

// Where the named file's data starts in the archive at path (a compressed
// file stored in sectors starts with its table of sector offsets), and the
// key it is enciphered with (0: it is not).
struct StoredFile {
  uint64_t offset = 0;
  uint32_t key = 0;
};
StoredFile storedFile(const std::string& path, const char* name) {
  HANDLE archive = nullptr;
  HANDLE file = nullptr;
  StoredFile stored;
  DWORD flags = 0;
  DWORD needed = 0;
  EXPECT_TRUE(SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive));
  EXPECT_TRUE(SFileOpenFileEx(archive, name, SFILE_OPEN_FROM_MPQ, &file));
  EXPECT_TRUE(SFileGetFileInfo(file, SFileInfoByteOffset, &stored.offset, sizeof stored.offset,
                               &needed));
  EXPECT_TRUE(SFileGetFileInfo(file, SFileInfoFlags, &flags, sizeof flags, &needed));
  if (flags & MPQ_FILE_ENCRYPTED) {
    EXPECT_TRUE(SFileGetFileInfo(file, SFileInfoEncryptionKey, &stored.key, sizeof stored.key,
                                 &needed));
  }
  SFileCloseFile(file);
  SFileCloseArchive(archive);
  return stored;
}

// The first sector offset of the stored file, deciphered, and a copy of
// bytes with it replaced by first.
uint32_t firstOffset(const std::string& bytes, const StoredFile& stored) {
  uint32_t first = 0;
  std::memcpy(&first, bytes.data() + stored.offset, 4);
  if (stored.key != 0) decipherMpqWords(std::span<uint32_t>(&first, 1), stored.key - 1);
  return first;
}
std::string withFirstOffset(std::string bytes, const StoredFile& stored, uint32_t first) {
  if (stored.key != 0) encipherMpqWords(std::span<uint32_t>(&first, 1), stored.key - 1);
  std::memcpy(bytes.data() + stored.offset, &first, 4);
  return bytes;
}

}  // namespace

// A sector table whose first offset says it is longer than the sectors need
// by a length that is not a whole number of offsets made StormLib read past
// the end of its buffer (found by fuzz_w3text_check_archive): in a map file
// as it is copied out, in the archive's (listfile), which the library reads
// while it opens the archive, and in a file without a name, which it reads
// while it lists the files. The archive is refused before the library
// opens it; the same archive intact reads.
TEST(ArchiveReader, ASectorTableOfAnOddLengthIsRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string info(300, 'i');
  ASSERT_TRUE(writeTestArchive(path, "", {{"war3map.w3i", info}}, true, false));
  const std::string intact = readFile(path);
  const StoredFile infoFile = storedFile(path, "war3map.w3i");
  const StoredFile listFile = storedFile(path, "(listfile)");
  ASSERT_EQ(firstOffset(intact, infoFile), 8u);  // one sector: its start and its end
  ASSERT_EQ(firstOffset(intact, listFile), 8u);

  {
    writeFile(path, intact);
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.problem();
    ASSERT_EQ(reader.files().size(), 2u);  // war3map.w3i and (listfile)
    FILE* copy = streamWith("");
    EXPECT_TRUE(reader.extract(reader.files()[0], copy)) << reader.problem();
    EXPECT_EQ(streamContents(copy), info);
    std::fclose(copy);
  }
  {
    writeFile(path, withFirstOffset(intact, infoFile, 11));
    ArchiveReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.problem(),
              "the sector table of the archive's war3map.w3i is damaged: it says it is 11 bytes "
              "long, not a whole number of four-byte offsets");
  }
  {
    writeFile(path, withFirstOffset(intact, listFile, 11));
    ArchiveReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.problem(),
              "the sector table of the archive's (listfile) is damaged: it says it is 11 bytes "
              "long, not a whole number of four-byte offsets");
  }
  // A file no list names: StormLib reads its first bytes while it lists the
  // files, to give it a name with an extension.
  ASSERT_TRUE(writeTestArchive(path, "", {{"unnamed.bin", info}}, false, false));
  const StoredFile unnamed = storedFile(path, "unnamed.bin");
  writeFile(path, withFirstOffset(readFile(path), unnamed, 11));
  ArchiveReader reader;
  EXPECT_FALSE(reader.open(path));
  EXPECT_EQ(reader.problem(),
            "the sector table of file 0 of the archive's block table is damaged: it says it is "
            "11 bytes long, not a whole number of four-byte offsets");
}

// A sector that says it is compressed with LZMA, which version-1 archives
// never hold, makes StormLib's decompression stop the process with a
// failed assertion (found by fuzz_w3text_check_archive). The archive is read
// once in a child process first, and refused when that process stops.
TEST(ArchiveReader, AnArchiveThatStopsTheLibraryIsRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  ASSERT_TRUE(writeTestArchive(path, "", {{"war3map.w3i", std::string(300, 'i')}}, true, false));
  std::string bytes = readFile(path);
  const StoredFile info = storedFile(path, "war3map.w3i");
  const std::size_t compression = info.offset + firstOffset(bytes, info);
  ASSERT_EQ(bytes[compression], MPQ_COMPRESSION_ZLIB);
  bytes[compression] = static_cast<char>(MPQ_COMPRESSION_LZMA);
  writeFile(path, bytes);
  ArchiveReader reader;
  EXPECT_FALSE(reader.open(path));
  EXPECT_EQ(reader.problem(),
            "the archive is damaged: reading it stopped the archive library (signal 6)");
}

// A file stored in one piece is read whole by StormLib into memory of the
// size the block table claims, and so are the archive's (listfile) and
// (attributes) while it opens the archive (a claim of 1.8 GB for the
// latter was found by fuzz_w3text_check_archive); a claim of 2 GB is
// refused before that.
TEST(ArchiveReader, AHugeFileInOnePieceIsRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string info(300, 'i');
  ASSERT_TRUE(writeTestArchive(
      path, "", {{"war3map.w3i", info, MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT}}, true, false));
  std::string bytes = readFile(path);
  // The header: the block table's offset at 20 and its entry count at 28;
  // each entry holds the file's offset, stored size, size and flags, and
  // the table is enciphered.
  uint32_t tableAt = 0;
  uint32_t entries = 0;
  std::memcpy(&tableAt, bytes.data() + 20, 4);
  std::memcpy(&entries, bytes.data() + 28, 4);
  ASSERT_EQ(entries, 2u);  // war3map.w3i, (listfile)
  uint32_t entry[8];
  std::memcpy(entry, bytes.data() + tableAt, sizeof entry);
  const uint32_t key = mpqHash("(block table)", MpqHash::kFileKey);
  decipherMpqWords(entry, key);
  ASSERT_EQ(entry[2], info.size());
  {
    uint32_t changed[8];
    std::memcpy(changed, entry, sizeof changed);
    changed[6] = 0x7FFFFFFF;  // the (listfile)'s size
    encipherMpqWords(changed, key);
    std::string damaged = bytes;
    std::memcpy(damaged.data() + tableAt, changed, sizeof changed);
    writeFile(path, damaged);
    ArchiveReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.problem(),
              "the archive claims 2147483647 bytes for its (listfile): more than the 67108864 "
              "bytes a map file is read with");
  }

  for (uint32_t claimed : {300u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(claimed);
    uint32_t changed[8];
    std::memcpy(changed, entry, sizeof changed);
    changed[2] = claimed;
    encipherMpqWords(changed, key);
    std::memcpy(bytes.data() + tableAt, changed, sizeof changed);
    writeFile(path, bytes);
    ArchiveReader reader;
    if (claimed == 300) {
      ASSERT_TRUE(reader.open(path)) << reader.problem();
      ASSERT_EQ(reader.files().size(), 2u);
      FILE* copy = streamWith("");
      EXPECT_TRUE(reader.extract(reader.files()[0], copy)) << reader.problem();
      EXPECT_EQ(streamContents(copy), info);
      std::fclose(copy);
    } else {
      EXPECT_FALSE(reader.open(path));
      EXPECT_EQ(reader.problem(),
                "the archive claims 2147483647 bytes for its war3map.w3i: more than the "
                "67108864 bytes a map file is read with");
    }
  }
}

// What the header claims is refused before StormLib opens the archive when
// the library cannot take it: a claim of 50 million hash entries made it
// ask for 768 MB (it allocates the tables at the sizes claimed before
// reading them), and a sector size shift of 23 made it divide by a sector
// size of 0 (both found by fuzz_w3text_check_archive).
TEST(ArchiveReader, HeaderClaimsNoMapMakesAreRefused) {
  ScratchDir dir;
  const std::string path = dir.file("map.w3x");
  const std::string prefix(512, 'h');
  ASSERT_TRUE(writeTestArchive(path, prefix, {{"war3map.w3i", "info"}}, false, false));
  const std::string archive = readFile(path);
  struct Case {
    // Offset in the header: 14 the sector size shift (two bytes), 24 the
    // hash table's entries, 28 the block table's.
    int field;
    uint32_t claimed;
    const char* problem;  // "" when the archive opens
  };
  const Case cases[] = {
      {14, 15, ""},
      {14, 23, "the archive's header gives sectors of 512 << 23 bytes, more than the 512 << 15 "
               "a map is read with"},
      // A table cut short by the file's end is read as far as it goes.
      {24, 1u << 20, ""},
      {24, 0x3000000,
       "the archive's hash table claims 50331648 entries, more than the 1048576 a map holds"},
      {28, 0xFFFFFFFF,
       "the archive's block table claims 4294967295 entries, more than the 1048576 a map holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::string bytes = archive;
    std::memcpy(bytes.data() + 512 + c.field, &c.claimed, c.field == 14 ? 2 : 4);
    writeFile(path, bytes);
    ArchiveReader reader;
    EXPECT_EQ(reader.open(path), *c.problem == '\0');
    EXPECT_EQ(reader.problem(), c.problem);
  }
}
