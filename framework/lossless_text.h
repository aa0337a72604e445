// Text forms of binary values that read back to the very same bytes, for the
// editor texts that w3text writes and reads.
//
// Reals: the six-decimal "%f" form whenever it reads back to the same 32 bits
// (so ordinary values look as they always did), otherwise the shortest
// decimal that does ("1e-45", "0.1234567"); a NaN other than the two that
// "nan" and "-nan" give is written "nan(0x7fa00001)" with all 32 bits.
//
// Identifiers (four raw bytes): "<NONE>" for four zero bytes; the characters
// themselves when the bytes are printable ASCII other than a backslash,
// possibly followed by zero bytes ("hfoo", "ab"); otherwise the same with
// each other byte as \xHH and a backslash as "\\" ("a\x00bc").
//
// Strings (bytes up to a zero byte): "text" between double quotes, exactly
// as stored, when the string holds no double quote, carriage return or line
// feed; otherwise e"text" with "\\", "\"", "\r" and "\n" for those four
// characters (and, on reading, "\t" and "\xHH" for any byte but zero).
//
// Raw bytes (a file's tail): two lower-case hexadecimal digits a byte.
#ifndef FRAMEWORK_LOSSLESS_TEXT_H_
#define FRAMEWORK_LOSSLESS_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Room enough for any real written by formatLosslessReal.
constexpr std::size_t kMaxLosslessRealChars = 64;

// Writes value and returns the end of what was written.
char* formatLosslessReal(char* out, float value);
// Reads a whole word written by formatLosslessReal, or any decimal real
// ("%f", exponent form, "inf", "nan"), rounded once to float. False when the
// word is not such a number.
bool parseLosslessReal(std::string_view word, float* value);

// Room enough for any identifier written by formatId.
constexpr std::size_t kMaxIdChars = 16;
// Writes the identifier and returns the end of what was written.
char* formatId(char* out, const unsigned char bytes[4]);
void appendId(std::string& out, const unsigned char bytes[4]);
// Reads a whole identifier word; one to four bytes, completed with zero
// bytes. False when the word is not an identifier.
bool parseId(std::string_view word, unsigned char bytes[4]);

// Appends the quoted form of text (which holds no zero byte).
void appendQuoted(std::string& out, std::string_view text);

// Reads a quoted string that starts at text[*position] (a double quote, or
// e and a double quote) into value, and moves *position past its closing
// quote. On failure returns false with a description in *problem.
bool parseQuoted(std::string_view text, std::size_t* position, std::string* value,
                 std::string* problem);

void appendHex(std::string& out, const unsigned char* bytes, std::size_t size);
// Reads a word of hexadecimal digit pairs, appending the bytes to out.
bool parseHex(std::string_view word, std::string* out);

#endif  // FRAMEWORK_LOSSLESS_TEXT_H_
