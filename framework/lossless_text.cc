#include "framework/lossless_text.h"

#include <charconv>
#include <cstring>

#include "framework/number_format.h"

namespace {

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

// The bits that "nan" and "-nan" read back to.
constexpr uint32_t kQuietNaN = 0x7fc00000u;
constexpr uint32_t kNegativeQuietNaN = 0xffc00000u;

// Reads a plain decimal of at most 15 digits ("143.656250", the six-decimal
// form) without the general parser, which costs most of the time of reading
// a text of reals. Its digits are exact in a double and the division by a
// power of ten rounds once, to the double nearest the decimal; rounding
// that to float gives the float nearest the decimal unless the double lies
// exactly halfway between two floats, which is left to the general parser.
// False for any other word.
bool parsePlainDecimal(std::string_view number, float* value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point; -1 before one
  for (char c : number) {
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  double nearest = static_cast<double>(digits) / kPowersOfTen[decimals < 0 ? 0 : decimals];
  // Every such value is zero or far inside the normal floats, where a float
  // keeps the top 24 of the double's 53 significant bits: halfway is the
  // 29 bits below them being exactly 1000...0.
  uint64_t bits;
  std::memcpy(&bits, &nearest, sizeof bits);
  if ((bits & 0x1fffffffu) == 0x10000000u) return false;
  *value = static_cast<float>(nearest);
  return true;
}

// True when "%f" is known to read back exactly without trying: zero, the
// infinities, values of magnitude 32 or more (their spacing exceeds two
// millionths, so rounding to six decimals cannot reach a neighbour), and
// values that are whole multiples of 1/64 (six decimals hold them exactly).
bool sixDecimalsSurely(uint32_t bits) {
  uint32_t biased = (bits >> 23) & 0xff;
  uint32_t fraction = bits & 0x7fffff;
  if (biased == 0xff) return fraction == 0;
  if (biased == 0) return fraction == 0;
  int exponent = static_cast<int>(biased) - 127;
  if (exponent >= 5) return true;
  // value = (fraction | 2^23) * 2^(exponent - 23); times 64 it is whole when
  // the lowest 17 - exponent bits of the significand are zero.
  int lowBits = 17 - exponent;
  if (lowBits > 24) return false;
  uint32_t significand = fraction | 0x800000u;
  return (significand & ((1u << lowBits) - 1)) == 0;
}

bool isIdCharacter(unsigned char c) { return c > 0x20 && c < 0x7f && c != '\\'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

}  // namespace

char* formatLosslessReal(char* out, float value) {
  uint32_t bits = bitsOf(value);
  char* end = formatReal(out, value);
  if (sixDecimalsSurely(bits)) return end;
  bool isNaN = (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x7fffffu) != 0;
  if (isNaN) {
    if (bits == kQuietNaN || bits == kNegativeQuietNaN) return end;
    std::memcpy(out, "nan(0x", 6);
    char* digits = out + 6;
    for (int shift = 28; shift >= 0; shift -= 4) *digits++ = kHexDigits[(bits >> shift) & 15];
    *digits++ = ')';
    return digits;
  }
  float back;
  if (std::from_chars(out + (*out == '-'), end, back).ec == std::errc() &&
      bitsOf(*out == '-' ? -back : back) == bits) {
    return end;
  }
  return std::to_chars(out, out + kMaxLosslessRealChars, value).ptr;
}

bool parseLosslessReal(std::string_view word, float* value) {
  if (word.empty()) return false;
  if (word.size() == 15 && word.substr(0, 6) == "nan(0x" && word.back() == ')') {
    uint32_t bits = 0;
    for (char c : word.substr(6, 8)) {
      int digit = hexDigit(c);
      if (digit < 0) return false;
      bits = bits << 4 | static_cast<uint32_t>(digit);
    }
    *value = floatOf(bits);
    return true;
  }
  std::size_t start = 0;
  bool negative = false;
  if (word[0] == '+' || word[0] == '-') {
    negative = word[0] == '-';
    start = 1;
  }
  std::string_view number = word.substr(start);
  if (number == "inf" || number == "infinity") {
    *value = floatOf(negative ? 0xff800000u : 0x7f800000u);
    return true;
  }
  if (number == "nan") {
    *value = floatOf(negative ? kNegativeQuietNaN : kQuietNaN);
    return true;
  }
  if (number.empty() || !((number[0] >= '0' && number[0] <= '9') || number[0] == '.')) {
    return false;
  }
  float parsed;
  if (parsePlainDecimal(number, &parsed)) {
    *value = negative ? -parsed : parsed;
    return true;
  }
  std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(),
                                                  parsed, std::chars_format::general);
  // Out of range: rounded to zero or infinity as strtof does.
  if (result.ec == std::errc::result_out_of_range) {
    if (result.ptr != number.data() + number.size()) return false;
    std::string copy(word);
    parsed = std::strtof(copy.c_str() + start, nullptr);
  } else if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
    return false;
  }
  *value = negative ? -parsed : parsed;
  return true;
}

char* formatId(char* out, const unsigned char bytes[4]) {
  int length = 4;
  while (length > 0 && bytes[length - 1] == 0) --length;
  if (length == 0) {
    std::memcpy(out, "<NONE>", 6);
    return out + 6;
  }
  for (int i = 0; i < length; ++i) {
    // "//" starts a comment in a text: an identifier starting so is
    // written with its first byte escaped.
    bool startsComment = i == 0 && length > 1 && bytes[0] == '/' && bytes[1] == '/';
    if (isIdCharacter(bytes[i]) && !startsComment) {
      *out++ = static_cast<char>(bytes[i]);
    } else if (bytes[i] == '\\') {
      *out++ = '\\';
      *out++ = '\\';
    } else {
      *out++ = '\\';
      *out++ = 'x';
      *out++ = kHexDigits[bytes[i] >> 4];
      *out++ = kHexDigits[bytes[i] & 15];
    }
  }
  return out;
}

void appendId(std::string& out, const unsigned char bytes[4]) {
  char text[kMaxIdChars];
  out.append(text, formatId(text, bytes));
}

bool parseId(std::string_view word, unsigned char bytes[4]) {
  std::memset(bytes, 0, 4);
  if (word == "<NONE>") return true;
  int length = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (length == 4) return false;
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (c != '\\') {
      bytes[length++] = c;
      continue;
    }
    if (i + 1 < word.size() && word[i + 1] == '\\') {
      bytes[length++] = '\\';
      i += 1;
    } else if (i + 3 < word.size() && word[i + 1] == 'x' && hexDigit(word[i + 2]) >= 0 &&
               hexDigit(word[i + 3]) >= 0) {
      bytes[length++] = static_cast<unsigned char>(hexDigit(word[i + 2]) * 16 +
                                                   hexDigit(word[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return length > 0;
}

void appendQuoted(std::string& out, std::string_view text) {
  if (text.find_first_of("\"\r\n") == std::string_view::npos) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += "e\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
}

bool parseQuoted(std::string_view text, std::size_t* position, std::string* value,
                 std::string* problem) {
  std::size_t i = *position;
  bool escaped = false;
  if (i < text.size() && text[i] == 'e') {
    escaped = true;
    ++i;
  }
  if (i >= text.size() || text[i] != '"') {
    *problem = "a string must start with a double quote";
    return false;
  }
  ++i;
  value->clear();
  if (!escaped) {
    std::size_t close = text.find('"', i);
    if (close == std::string_view::npos) {
      *problem = "the string has no closing double quote";
      return false;
    }
    value->assign(text.substr(i, close - i));
    *position = close + 1;
    return true;
  }
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      *position = i + 1;
      return true;
    }
    if (c != '\\') {
      *value += c;
      continue;
    }
    if (++i == text.size()) break;
    switch (text[i]) {
      case '\\': *value += '\\'; break;
      case '"': *value += '"'; break;
      case 'r': *value += '\r'; break;
      case 'n': *value += '\n'; break;
      case 't': *value += '\t'; break;
      case 'x': {
        int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0 || high * 16 + low == 0) {
          *problem = "\\x in a string must be followed by two hexadecimal digits, not 00";
          return false;
        }
        *value += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        *problem = std::string("unknown escape \\") + text[i] +
                   " in a string (known: \\\\ \\\" \\r \\n \\t \\xHH)";
        return false;
    }
  }
  *problem = "the string has no closing double quote";
  return false;
}

void appendHex(std::string& out, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) appendHexByte(out, bytes[i]);
}

bool parseHex(std::string_view word, std::string* out) {
  if (word.empty() || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    int high = hexDigit(word[i]);
    int low = hexDigit(word[i + 1]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
  }
  return true;
}
