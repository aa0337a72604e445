// The hashes and the cipher of the archives that hold Warcraft III maps.
//
// An archive finds a file by its name through three hashes of the name
// (upper case, "/" taken as "\"): one picks the slot of the hash table where
// the search starts, two more identify the name in the entry. The hash table
// itself is stored enciphered with the key that the name "(hash table)"
// hashes to. StormLib does all of this inside; w3text needs it where it
// reads or writes an archive's tables itself: to check the tables and the
// sector tables of the files before StormLib reads them, to tell the names
// StormLib made up from real ones, and to put the entries of a table it
// rebuilt back into the archive.
#ifndef TOOLS_W3TEXT_MPQ_HASHES_H_
#define TOOLS_W3TEXT_MPQ_HASHES_H_

#include <cstdint>
#include <span>
#include <string_view>

enum class MpqHash : uint32_t {
  kTableOffset = 0,  // the slot where the search for the name starts
  kNameA = 1,        // the first check word of the entry
  kNameB = 2,        // the second
  kFileKey = 3,      // the key of an enciphered file or table
};

uint32_t mpqHash(std::string_view name, MpqHash type);

// The key of the hash table: mpqHash("(hash table)", MpqHash::kFileKey).
constexpr uint32_t kHashTableKey = 0xC3AF3770;

// Enciphers or deciphers words in place with key.
void encipherMpqWords(std::span<uint32_t> words, uint32_t key);
void decipherMpqWords(std::span<uint32_t> words, uint32_t key);

#endif  // TOOLS_W3TEXT_MPQ_HASHES_H_
