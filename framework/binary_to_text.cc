/*
 * Provides the read operations shared by the binary-to-text converters. Each reads from input, and
 * a short or failed read goes through failWith(), so fail() appends the input offset and throws
 * VarnelException. The text helpers drop carriage returns, and closeStreams() closes both streams
 * once.
 */
#include "framework/binary_to_text.h"

#include <cstring>

#include "framework/message.h"
#include "framework/varnel_exception.h"

BinaryToTextConverter::BinaryToTextConverter(FILE* input, FILE* output)
    : input(input), output(output) {}

bool BinaryToTextConverter::atEnd() { return input.atEnd(); }

void BinaryToTextConverter::fail() {
  long long offset = input.offset();
  message += formatMessage(", input file offset: %lld (0x%llx)", offset,
                           static_cast<unsigned long long>(offset));
  throw VarnelException(message);
}

int32_t BinaryToTextConverter::getLong() {
  unsigned char bytes[4];
  if (input.read(bytes, 4) < 4) failWith("Read failure");
  return decodeInt32(bytes);
}

void BinaryToTextConverter::getString(char* buffer, int maxchars) {
  int count = 0;
  for (;;) {
    int byte = input.readByte();
    if (byte < 0) failWith("Unexpected EOF while reading string");
    buffer[count++] = static_cast<char>(byte);
    if (count >= maxchars) failWith("getString buffer overflow, maxchars is %d", maxchars);
    if (byte == 0) return;
  }
}

void BinaryToTextConverter::getID(char* buffer) {
  unsigned char bytes[4];
  if (input.read(bytes, 4) < 4) failWith("getID read failure");
  // Only the first byte decides "<NONE>"; the later bytes are then ignored even if set.
  if (bytes[0] == 0) {
    std::strcpy(buffer, "<NONE>");
    return;
  }
  std::memcpy(buffer, bytes, 4);
  buffer[4] = '\0';
}

float BinaryToTextConverter::getFloat() {
  unsigned char bytes[4];
  if (input.read(bytes, 4) < 4) failWith("getFloat read failure");
  int32_t bits = decodeInt32(bytes);
  float value;
  // memcpy reinterprets the decoded bits as a float without breaking aliasing rules.
  std::memcpy(&value, &bits, 4);
  return value;
}

int BinaryToTextConverter::getByte() {
  int byte = input.readByte();
  if (byte < 0) failWith("getByte read failure");
  return byte;
}

void BinaryToTextConverter::stripCR(char* text) {
  char* kept = text;
  // kept trails p and never passes it, so compaction works in place. Example: "a\r\nb" becomes
  // "a\nb".
  for (char* p = text; *p; ++p) {
    if (*p != '\r') *kept++ = *p;
  }
  *kept = '\0';
}

void BinaryToTextConverter::writeQuoted(const char* text, const char* suffix) {
  output.put('"');
  const char* run = text;
  for (const char* p = text;; ++p) {
    // Each run between carriage returns is written with one call, without copying the text.
    if (*p == '\r' || *p == '\0') {
      output.write(run, p - run);
      if (*p == '\0') break;
      run = p + 1;
    }
  }
  output.write("\" ", 2);
  output.write(suffix, std::strlen(suffix));
}

void BinaryToTextConverter::expectFileID(const char* expected, const char* message) {
  // Eight places hold "<NONE>" and its terminator, which getID may write.
  char id[8];
  getID(id);
  if (std::strcmp(id, expected) != 0) failWith(message, id);
}

void BinaryToTextConverter::closeStreams() {
  // A second call does nothing. The output is closed first so that its result is recorded in
  // outputGood_.
  if (streamsClosed_) return;
  outputGood_ = output.close();
  std::fclose(input.file());
  streamsClosed_ = true;
}
