#include "tools/w3text/mpq_hashes.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// The keys of the two tables are well known; a name hashes the same in any
// case and with either slash, as the archives find it.
TEST(MpqHashes, KnownKeysAndTheNamesThatHashAlike) {
  EXPECT_EQ(mpqHash("(hash table)", MpqHash::kFileKey), kHashTableKey);
  EXPECT_EQ(mpqHash("(block table)", MpqHash::kFileKey), 0xEC83B3A3u);
  for (MpqHash type : {MpqHash::kTableOffset, MpqHash::kNameA, MpqHash::kNameB}) {
    EXPECT_EQ(mpqHash("war3map.w3e", type), mpqHash("WAR3MAP.W3E", type));
    EXPECT_EQ(mpqHash("war3mapImported\\x.mdx", type), mpqHash("war3mapImported/x.mdx", type));
    EXPECT_NE(mpqHash("war3map.w3e", type), mpqHash("war3map.w3i", type));
  }
  EXPECT_NE(mpqHash("war3map.w3e", MpqHash::kNameA), mpqHash("war3map.w3e", MpqHash::kNameB));
}

TEST(MpqHashes, TheCipherUndoesItself) {
  const std::vector<uint32_t> plain = {0, 1, 0xFFFFFFFF, 0x12345678, 0x12345678, 7};
  std::vector<uint32_t> words = plain;
  encipherMpqWords(words, kHashTableKey);
  EXPECT_NE(words, plain);
  // The stream depends on the words before: equal words encipher apart.
  EXPECT_NE(words[3], words[4]);
  decipherMpqWords(words, kHashTableKey);
  EXPECT_EQ(words, plain);
}

}  // namespace
