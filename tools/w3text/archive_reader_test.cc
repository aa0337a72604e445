#include "tools/w3text/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support.h"
#include "tools/w3text/archive_test_support.h"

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
