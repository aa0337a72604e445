/*
 * Computes the archives' name hashes and runs their word cipher in both directions, all over one
 * table of 0x500 words built on first use. mpqHash folds each normalized character of the name
 * through the 0x100 words of its type's table. Both cipher directions draw from the last 0x100
 * words and feed each plaintext word into the next step, so a word can only be deciphered after
 * all the words before it.
 */
#include "tools/w3text/mpq_hashes.h"

#include <array>

namespace {

// The 0x500 words from which every hash and key stream is drawn: five
// tables of 0x100, one per hash type and one for the cipher.
const std::array<uint32_t, 0x500>& cryptTable() {
  // The table lives in a function-local static filled by a lambda, so it is computed once, on the
  // first call.
  static const std::array<uint32_t, 0x500> table = [] {
    std::array<uint32_t, 0x500> words{};
    uint32_t seed = 0x00100001;
    for (uint32_t index1 = 0; index1 < 0x100; ++index1) {
      // index2 steps by 0x100, so the five words made for one index1 land at the same position in
      // each of the five tables; each word takes two generator steps, the first giving its high 16
      // bits and the second its low 16 bits.
      for (uint32_t index2 = index1, i = 0; i < 5; ++i, index2 += 0x100) {
        seed = (seed * 125 + 3) % 0x2AAAAB;
        uint32_t high = (seed & 0xFFFF) << 0x10;
        seed = (seed * 125 + 3) % 0x2AAAAB;
        words[index2] = high | (seed & 0xFFFF);
      }
    }
    return words;
  }();
  return table;
}

constexpr uint32_t kCipherTable = 0x400;

uint32_t normalized(unsigned char c) {
  if (c == '/') return '\\';
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

}  // namespace

uint32_t mpqHash(std::string_view name, MpqHash type) {
  const auto& table = cryptTable();
  uint32_t seed1 = 0x7FED7FED;
  uint32_t seed2 = 0xEEEEEEEE;
  // The type picks its table; for example, kNameB (2) starts at word 0x200.
  const uint32_t offset = static_cast<uint32_t>(type) << 8;
  for (char c : name) {
    // Normalizing before the lookup makes "a/b" and "A\B" hash alike; ch is at most 0xFF, so
    // offset + ch stays inside the table.
    uint32_t ch = normalized(static_cast<unsigned char>(c));
    seed1 = table[offset + ch] ^ (seed1 + seed2);
    seed2 = ch + seed1 + seed2 + (seed2 << 5) + 3;
  }
  return seed1;
}

void encipherMpqWords(std::span<uint32_t> words, uint32_t key) {
  const auto& table = cryptTable();
  uint32_t seed = 0xEEEEEEEE;
  for (uint32_t& word : words) {
    seed += table[kCipherTable + (key & 0xFF)];
    uint32_t plain = word;
    word = plain ^ (key + seed);
    key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
    // seed takes in the plaintext, saved before the word is overwritten; this is why equal words
    // encipher differently.
    seed = plain + seed + (seed << 5) + 3;
  }
}

void decipherMpqWords(std::span<uint32_t> words, uint32_t key) {
  const auto& table = cryptTable();
  uint32_t seed = 0xEEEEEEEE;
  for (uint32_t& word : words) {
    seed += table[kCipherTable + (key & 0xFF)];
    word ^= key + seed;
    key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
    // Here word has already been deciphered, so seed takes in the same plaintext as when the word
    // was enciphered.
    seed = word + seed + (seed << 5) + 3;
  }
}
