/*
 * Reads the text a line at a time into a fixed buffer and turns it into binary output. nextTag
 * loads a line, strips its line feed and resets readPosition, the cursor that every argument
 * parser advances; getString also leaves savedPosition so unget can step back one word. Writers
 * pass each value to the BinaryWriter as soon as it is parsed, and beginCount/endCount patch list
 * lengths in afterwards through a stack of placeholder offsets. Problems are reported through
 * failWith, and fail() adds the line number and line text to the message before throwing.
 */
#include "framework/text_to_binary.h"

#include <cstring>

#include "framework/message.h"
#include "framework/number_format.h"
#include "framework/varnel_exception.h"

TextToBinaryConverter::TextToBinaryConverter(FILE* input, FILE* output)
    : input(input), output(output) {}

bool TextToBinaryConverter::atEnd() { return input.atEnd(); }

void TextToBinaryConverter::fail() {
  // lineNumber and line are the line being read when the failure came, so the message points at
  // it.
  message += formatMessage(", line %d: %s", lineNumber, line);
  throw VarnelException(message);
}

int TextToBinaryConverter::nextTag(const char* const* tags, bool mustMatch) {
  for (;;) {
    // A 32-bit count that wraps (without overflow) on a text of 2^31 lines.
    lineNumber = static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + 1u);
    // On failure the line buffer keeps the previous line.
    if (input.readLine(line, kMaxLineChars + 1) < 0) {
      // Running out of text always fails here, so a caller that may legitimately meet the end has
      // to test atEnd() first.
      failWith("Unexpected EOF while getting line");
    }
    std::size_t length = std::strlen(line);
    // Only the line feed goes; a CR of a CR LF ending stays, which isSeparator allows for at a
    // terminator.
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    readPosition = line;
    // Dropping the saved position keeps unget() from reaching back into the previous line.
    savedPosition = nullptr;
    // With no tag list the line is returned raw, blank or comment lines included; getLongString
    // relies on this.
    if (!tags) return 0;
    skipSpaces();
    // Blank and comment lines are skipped but still counted in lineNumber.
    if (*readPosition == '\0' || (readPosition[0] == '/' && readPosition[1] == '/')) continue;
    char tag[256];
    // A tag longer than 255 characters makes getString fail.
    getString(tag, sizeof tag);
    // mustMatch is handled below, so a stray tag is reported as "Unexpected tag" rather than
    // "Unexpected string".
    int index = lookup(tag, tags, false);
    if (index < 0 && mustMatch) failWith("Unexpected tag %s", tag);
    return index;
  }
}

int TextToBinaryConverter::expectTag(const char* tag, bool mustMatch) {
  if (!tag) return nextTag(nullptr, mustMatch);
  // A one-entry list ended by nullptr, as lookup needs, so the result is 0 on a match or -1.
  const char* tags[] = {tag, nullptr};
  return nextTag(tags, mustMatch);
}

int TextToBinaryConverter::getByte() {
  char word[256];
  getString(word, sizeof word);
  int64_t value;
  if (!parseInteger(word, &value)) failWith("Failed to get byte argument");
  // Both spellings of a byte are accepted; writeByte keeps the low 8 bits, so -1 and 255 both
  // become 0xFF.
  if (value < -128 || value > 255) {
    failWith("Byte argument out of range: %lld", static_cast<long long>(value));
  }
  return static_cast<int>(value);
}

int32_t TextToBinaryConverter::getLong() {
  char word[256];
  getString(word, sizeof word);
  int64_t value;
  if (!parseInteger(word, &value)) failWith("Failed to get long argument");
  // 2147483648..4294967295 is taken as the unsigned spelling of the 32 bits;
  // anything beyond cannot be stored and would silently change.
  if (value < INT32_MIN || value > UINT32_MAX) failWith("Long argument out of range: %s", word);
  // For example 4294967295 becomes 0xFFFFFFFF as uint32_t and then -1.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

float TextToBinaryConverter::getFloat() {
  char word[256];
  getString(word, sizeof word);
  float value;
  if (!parseReal(word, &value)) failWith("Failed to get float argument");
  return value;
}

void TextToBinaryConverter::getID(char* buffer) {
  // Zeroing first pads a short identifier: "ab" leaves 'a', 'b', 0, 0 in the four bytes.
  std::memset(buffer, 0, 4);
  // Room for up to seven characters, so "<NONE>" fits and anything of eight or more fails in
  // getString.
  getString(buffer, 8);
  if (std::strlen(buffer) > 4 && std::strcmp(buffer, "<NONE>") != 0) {
    failWith("ID %s too long", buffer);
  }
}

void TextToBinaryConverter::getString(char* buffer, int maxchars) {
  // Saved before skipping blanks, so unget() restores them too.
  savedPosition = readPosition;
  skipSpaces();
  // A word is therefore never empty.
  if (*readPosition == '\0') failWith("Failed to find expected argument");
  int count = 0;
  for (;;) {
    char c = *readPosition;
    if (c == '\0') break;  // the read position stays at the end of the line
    ++readPosition;
    if (c == ' ') break;  // the blank that ends the word is consumed
    buffer[count++] = c;
    // Fails as soon as maxchars characters have been stored, leaving at most maxchars - 1 plus the
    // zero byte. Only a blank ends a word; a tab inside one is kept.
    if (count >= maxchars) failWith("getString buffer overflow, maxchars is %d", maxchars);
  }
  buffer[count] = '\0';
}

void TextToBinaryConverter::unget() {
  // A second unget(), or one after a new line was loaded, does nothing.
  if (!savedPosition) return;
  readPosition = savedPosition;
  savedPosition = nullptr;
}

void TextToBinaryConverter::getRestOfLine(char* buffer, int maxchars) {
  std::size_t length = std::strlen(readPosition);
  if (length + 1 >= static_cast<std::size_t>(maxchars)) {
    failWith("getString buffer overflow, maxchars is %d", maxchars);
  }
  std::memcpy(buffer, readPosition, length + 1);
  // The cursor stops on the zero byte, so later parsers see the end of the line.
  readPosition += length;
}

void TextToBinaryConverter::getQuotedString(char* buffer, int maxchars) {
  // Only blanks and tabs may come before the opening quote.
  for (;;) {
    char c = *readPosition;
    if (c == '\0') failWith("Expected initial quote, got end of line in getString");
    ++readPosition;
    if (c == '"') break;
    if (c != ' ' && c != '\t') failWith("Expected initial quote, got char %c in getString", c);
  }
  int count = 0;
  for (;;) {
    char c = *readPosition;
    if (c == '\0') failWith("Unexpected end of line in getString");
    ++readPosition;
    // The first double quote ends the value; there is no escape for a quote inside it.
    if (c == '"') break;
    buffer[count++] = c;
    if (count >= maxchars - 1) {
      failWith("getQuotedString buffer overflow, maxchars is %d", maxchars);
    }
  }
  // One blank after the closing quote is consumed, as getString does after a word.
  if (*readPosition == ' ') ++readPosition;
  buffer[count] = '\0';
}

void TextToBinaryConverter::getLongString(char* buffer, int maxchars, const char* terminator) {
  std::size_t terminatorLength = std::strlen(terminator);
  // Anything before the first quote is skipped, not just blanks.
  while (*readPosition != '"') {
    if (*readPosition == '\0') failWith("did not find leading quote in getLongString");
    ++readPosition;
  }
  ++readPosition;
  int count = 0;
  for (;;) {
    char c = *readPosition;
    // With terminator ".end", `last" .end more` closes the value, but `"quoted" .endless` does
    // not, because 'l' is not a separator.
    if (c == '"' && readPosition[1] == ' ' &&
        std::strncmp(readPosition + 2, terminator, terminatorLength) == 0 &&
        isSeparator(readPosition[2 + terminatorLength])) {
      buffer[count] = '\0';
      readPosition += 2 + terminatorLength;
      // Steps past the terminator and the one separator after it, unless the line ends there.
      if (*readPosition != '\0') ++readPosition;
      return;
    }
    if (c == '\0') {
      // A line break takes two places, for CR LF, checked before they are stored.
      count += 2;
      if (count >= maxchars) failWith("Ran out of output string space in getLongString");
      // Tested before the next read so that an unclosed value gets its own message instead of
      // nextTag's.
      if (atEnd()) failWith("Unexpected EOF in getLongString");
      buffer[count - 2] = '\r';
      buffer[count - 1] = '\n';
      // Takes the next line as it stands and resets readPosition to its start.
      expectTag(nullptr, false);
      continue;
    }
    buffer[count++] = c;
    if (count >= maxchars) failWith("Ran out of output string space in getLongString");
    ++readPosition;
  }
}

void TextToBinaryConverter::expect(const char* word) {
  char got[256];
  getString(got, sizeof got);
  if (std::strcmp(got, word) != 0) failWith("Expected %s, got %s", word, got);
}

bool TextToBinaryConverter::isSeparator(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

void TextToBinaryConverter::skipSpaces() {
  while (*readPosition == ' ' || *readPosition == '\t') ++readPosition;
}

int TextToBinaryConverter::lookup(const char* word, const char* const* list, bool mustMatch) {
  for (int i = 0; list[i]; ++i) {
    // The first equal entry wins when the list holds a word twice.
    if (std::strcmp(word, list[i]) == 0) return i;
  }
  if (mustMatch) failWith("Unexpected string %s", word);
  return -1;
}

void TextToBinaryConverter::beginCount() {
  // At most kMaxOpenSections sections can be open; a further beginCount() fails.
  if (sectionDepth == kMaxOpenSections) failWith("Counted section stack overflow");
  // The offset is taken before the placeholder is written, so endCount() patches exactly those
  // four bytes.
  sectionStack[sectionDepth++] = output.position();
  writeLong(0);
}

void TextToBinaryConverter::endCount(int32_t count) {
  if (sectionDepth == 0) failWith("Counted section stack underflow");
  --sectionDepth;
  // Sections close in the reverse order of opening, innermost first.
  if (!output.patchInt32(sectionStack[sectionDepth], count)) failWith("Failed to write count");
}

void TextToBinaryConverter::writeByte(int value) {
  unsigned char byte = static_cast<unsigned char>(value);
  if (!output.write(&byte, 1)) failWith("Failed to write byte");
}

void TextToBinaryConverter::writeLong(int32_t value) {
  if (!output.writeInt32(value)) failWith("Failed to write longword");
}

void TextToBinaryConverter::writeFloat(float value) {
  int32_t bits;
  // The float's bit pattern goes out as a 32-bit integer, in whatever byte order writeInt32 uses.
  std::memcpy(&bits, &value, 4);
  if (!output.writeInt32(bits)) failWith("Failed to write float");
}

void TextToBinaryConverter::writeString(const char* text) {
  // strlen + 1 also writes the terminating zero byte.
  if (!output.write(text, std::strlen(text) + 1)) failWith("Failed to write string %s", text);
}

void TextToBinaryConverter::writeID(const char* id) {
  static const char kNone[4] = {0, 0, 0, 0};
  // Any other identifier is written as the four bytes that getID zero-padded.
  const char* bytes = std::strcmp(id, "<NONE>") == 0 ? kNone : id;
  if (!output.write(bytes, 4)) failWith("Failed to write ID %s", id);
}
