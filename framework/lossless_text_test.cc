/*
 * Checks that each text form in lossless_text reads back to the very bytes it came from: reals,
 * identifiers, quoted strings and hexadecimal bytes. Most tests are tables: each case is written
 * with a format or append function, compared with its expected word, then parsed back and compared
 * byte for byte. Other cases list words that must be refused. One test checks that plain decimals
 * parse to the same float that strtof gives.
 */
#include "framework/lossless_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The tests compare bits, not floats, because a NaN never equals itself and -0 equals 0. Comparing
// bits keeps NaN payloads and the sign of zero visible.
uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float floatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The buffer of kMaxLosslessRealChars must hold the longest form, such as the 46 characters of the
// largest float's six-decimal text below.
std::string losslessReal(float value) {
  char text[kMaxLosslessRealChars];
  return std::string(text, formatLosslessReal(text, value));
}

TEST(LosslessReal, SixDecimalsWhenTheyHoldTheValueElseTheShortestExactForm) {
  struct Case {
    uint32_t bits;
    const char* text;
  } cases[] = {
      {bitsOf(1.5f), "1.500000"},
      {bitsOf(-2048.25f), "-2048.250000"},
      {bitsOf(0.1f), "0.100000"},             // the nearest float to 0.1 reads back
      {bitsOf(4.712389f), "4.712389"},
      {bitsOf(4.7123890f) + 1, "4.7123895"},  // its neighbour needs a seventh digit
      {bitsOf(1e-7f), "1e-07"},
      {0x00000001u, "1e-45"},                 // the smallest subnormal
      {0x80000000u, "-0.000000"},             // negative zero keeps its sign
      {0x7f800000u, "inf"},
      {0xff800000u, "-inf"},
      {0x7fc00000u, "nan"},
      {0xffc00000u, "-nan"},
      {0x7fa00001u, "nan(0x7fa00001)"},       // a NaN payload
      {0xff800001u, "nan(0xff800001)"},
      {bitsOf(3.4028235e38f), "340282346638528859811704183484516925440.000000"},
  };
  // Each case also parses its expected text back. For example, the neighbour of 4.712389f has a
  // six-decimal form that reads back to another float, so the shortest exact form "4.7123895" is
  // both written and read.
  for (const Case& c : cases) {
    EXPECT_EQ(losslessReal(floatOf(c.bits)), c.text) << std::hex << c.bits;
    float back;
    ASSERT_TRUE(parseLosslessReal(c.text, &back)) << c.text;
    EXPECT_EQ(bitsOf(back), c.bits) << c.text;
  }
}

TEST(LosslessReal, EveryBitPatternOfAStrideReadsBack) {
  // A stride through all 2^32 patterns: every exponent, both signs, NaNs.
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 65521) {
    float value = floatOf(static_cast<uint32_t>(bits));
    std::string text = losslessReal(value);
    float back;
    ASSERT_TRUE(parseLosslessReal(text, &back)) << text;
    ASSERT_EQ(bitsOf(back), static_cast<uint32_t>(bits)) << text;
  }
}

// Plain decimals are read without the general parser; each must give the
// float that strtof gives: the six-decimal forms of a stride of floats, the
// decimals halfway between two floats (ties to even), and edited forms.
TEST(LosslessReal, PlainDecimalsReadAsStrtofReadsThem) {
  // "16777217" is 2^24+1, exactly halfway between two floats, so it must round to even (16777216).
  // This is the case the plain-decimal path hands to the general parser. "1000000000000000" has 16
  // digits, one past that path's limit.
  std::vector<std::string> words = {
      "16777217", "16777217.000000", "16777219.0", "-33554434.000001", "0.000001",
      "1.", ".5", "-0.0", "000000000000001", "123456789.123456", "999999999999999",
      "1000000000000000", "0.1", "0.30000001192092896", "8388608.5", "8388609.5"};
  char text[64];
  // Only patterns with the sign bit clear are taken. Values of 1e9 or more are skipped, and so are
  // NaN and infinity, which fail the comparison. Below 1e9, "%f" gives at most 9 + 6 = 15 digits,
  // so every word stays on the plain-decimal path.
  for (uint64_t bits = 0; bits < (uint64_t{1} << 31); bits += 9973) {
    float value = floatOf(static_cast<uint32_t>(bits));
    if (!(value < 1e9f)) continue;
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    words.push_back(text);
  }
  for (const std::string& word : words) {
    float back;
    ASSERT_TRUE(parseLosslessReal(word, &back)) << word;
    // strtof rounds the decimal once to the nearest float, with ties to even.
    float expected = std::strtof(word.c_str(), nullptr);
    ASSERT_EQ(bitsOf(back), bitsOf(expected)) << word;
  }
}

TEST(LosslessReal, WordsThatAreNotRealsAreRefused) {
  // "nan(0x7fc0)" is not the 15-character payload form and does not start with a digit. "0x10" and
  // "1.5 " leave characters that from_chars does not consume.
  const char* words[] = {"", "abc", "1.5x", "1,5", "--1", "nan(0x7fc0)", "0x10", "1.5 "};
  for (const char* word : words) {
    float value;
    EXPECT_FALSE(parseLosslessReal(word, &value)) << word;
  }
  float value;
  EXPECT_TRUE(parseLosslessReal("+2", &value));
  EXPECT_EQ(value, 2.0f);
  // from_chars reports out of range here, and the parser then takes strtof's infinity.
  EXPECT_TRUE(parseLosslessReal("1e39", &value));  // beyond the range, as strtof gives
  EXPECT_EQ(bitsOf(value), 0x7f800000u);
}

TEST(LosslessId, PrintableBytesAsTheyAreOthersEscaped) {
  struct Case {
    // Five chars hold a four-character literal and its terminating zero; only the first four are
    // compared.
    const char bytes[5];
    const char* text;
  } cases[] = {
      {"hfoo", "hfoo"},
      {{'a', 'b', 0, 0}, "ab"},
      {{0, 0, 0, 0}, "<NONE>"},
      {{0, 'a', 'b', 'c'}, "\\x00abc"},
      {{'a', 0, 'b', 0}, "a\\x00b"},
      {{'a', ' ', 'b', '\xff'}, "a\\x20b\\xff"},
      {{'a', '\\', 'b', 'c'}, "a\\\\bc"},
      {{'/', '/', 'a', 'b'}, "\\x2f/ab"},  // not the start of a comment
      {{'a', '/', '/', 0}, "a//"},
  };
  for (const Case& c : cases) {
    std::string text;
    appendId(text, reinterpret_cast<const unsigned char*>(c.bytes));
    EXPECT_EQ(text, c.text);
    unsigned char back[4];
    ASSERT_TRUE(parseId(text, back)) << text;
    EXPECT_EQ(std::memcmp(back, c.bytes, 4), 0) << text;
  }
  unsigned char id[4];
  // "hfoo1" and the five escapes exceed four bytes. "a\\x0" has one hex digit where two are
  // needed.
  for (const char* word : {"", "hfoo1", "a\\x0", "a\\q", "\\x00\\x00\\x00\\x00\\x00"}) {
    EXPECT_FALSE(parseId(word, id)) << word;
  }
}

TEST(LosslessString, PlainUnlessItHoldsAQuoteOrALineBreak) {
  struct Case {
    std::string value;
    const char* text;
  } cases[] = {
      {"Footman", "\"Footman\""},
      {"", "\"\""},
      {"war3mapImported\\Footman.mdx", "\"war3mapImported\\Footman.mdx\""},
      {"|cffff0000Red|r\tand \\n stays", "\"|cffff0000Red|r\tand \\n stays\""},
      {"say \"hi\"", "e\"say \\\"hi\\\"\""},
      {"one\r\ntwo\\three", "e\"one\\r\\ntwo\\\\three\""},
      {"lone\rreturn", "e\"lone\\rreturn\""},
  };
  for (const Case& c : cases) {
    std::string text;
    appendQuoted(text, c.value);
    EXPECT_EQ(text, c.text);
    // The appended " rest" shows that position stops just past the closing quote, not at the end
    // of the text.
    std::string line = text + " rest";
    std::size_t position = 0;
    std::string back;
    std::string problem;
    ASSERT_TRUE(parseQuoted(line, &position, &back, &problem)) << problem;
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(line.substr(position), " rest");
  }
}

TEST(LosslessString, EscapesAUserMayWriteAndTheOnesRefused) {
  struct Case {
    const char* text;
    const char* value;    // nullptr: refused
    const char* problem;
  } cases[] = {
      {"e\"tab\\there\"", "tab\there", ""},
      {"e\"\\x41\\x7e\"", "A~", ""},
      {"e\"\\x00\"", nullptr,
       "\\x in a string must be followed by two hexadecimal digits, not 00"},
      {"e\"\\q\"", nullptr, "unknown escape \\q in a string (known: \\\\ \\\" \\r \\n \\t \\xHH)"},
      {"\"open", nullptr, "the string has no closing double quote"},
      {"e\"open\\\"", nullptr, "the string has no closing double quote"},
      {"open\"", nullptr, "a string must start with a double quote"},
  };
  for (const Case& c : cases) {
    std::size_t position = 0;
    std::string value;
    std::string problem;
    bool parsed = parseQuoted(c.text, &position, &value, &problem);
    EXPECT_EQ(parsed, c.value != nullptr) << c.text;
    if (c.value) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

// parseHex accepts upper-case digits, though appendHex writes lower case. Words of odd length are
// refused.
TEST(LosslessHex, BytesAsDigitPairs) {
  std::string text;
  const unsigned char bytes[] = {0x00, 0xff, 0x1a};
  appendHex(text, bytes, 3);
  EXPECT_EQ(text, "00ff1a");
  std::string back;
  ASSERT_TRUE(parseHex("00FF1a", &back));
  EXPECT_EQ(back, std::string("\x00\xff\x1a", 3));
  for (const char* word : {"", "0", "0g", "123"}) EXPECT_FALSE(parseHex(word, &back)) << word;
}

}  // namespace
