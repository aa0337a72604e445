/*
 * Implements the DOS-text conversion of TextBuffer and TextWriter, the writer's printf-like
 * formatter, and TextReader's line reading. The writers turn each line feed into a carriage return
 * and line feed as text comes in, so the bytes they hold are already in disk form. The reader does
 * the reverse: it drops a carriage return only when a line feed follows it, even when the line
 * feed lies in the next block it reads.
 */
#include "framework/text_file.h"

#include <charconv>
#include <cstring>

void TextBuffer::append(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    // Each line feed splits the input: the text before it is copied raw, then CR LF, so "a\nb"
    // becomes a, CR LF, b.
    const char* feed = static_cast<const char*>(std::memchr(data, '\n', end - data));
    if (!feed) {
      raw(data, end - data);
      return;
    }
    raw(data, feed - data);
    raw("\r\n", 2);
    data = feed + 1;
  }
}

void TextBuffer::blanks(std::size_t count) {
  static const char kBlanks[] = "                                ";
  while (count > 0) {
    // Copies from a 32-blank string in pieces of at most 32, so any count works.
    std::size_t part = count < sizeof kBlanks - 1 ? count : sizeof kBlanks - 1;
    raw(kBlanks, part);
    count -= part;
  }
}

void TextBuffer::appendInt(int64_t value) {
  // 24 bytes exceed the longest int64 in decimal (20 characters), so to_chars cannot run out of
  // room.
  char* digits = room(24);
  commit(std::to_chars(digits, digits + 24, value).ptr);
}

void TextBuffer::appendReal(float value) {
  char digits[kMaxRealChars];
  raw(digits, formatReal(digits, value) - digits);
}

void TextBuffer::grow(std::size_t size) {
  // Doubles the capacity, but never below what is needed or below 256: capacity 0, used 0 and size
  // 5 give 256.
  std::size_t capacity = bytes_.size() * 2;
  if (capacity < used_ + size) capacity = used_ + size;
  if (capacity < 256) capacity = 256;
  bytes_.resize(capacity);
}

void TextWriter::write(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    const char* feed = static_cast<const char*>(std::memchr(data, '\n', end - data));
    if (!feed) {
      append(data, end - data);
      return;
    }
    append(data, feed - data);
    append("\r\n", 2);
    data = feed + 1;
  }
}

void TextWriter::printArgs(const char* format, const Arg* args, std::size_t count) {
  // The line is put together in a local buffer and handed over in one
  // piece; only a long %s argument goes straight through.
  char staged[512];
  std::size_t used = 0;
  std::size_t next = 0;
  for (const char* p = format; *p; ++p) {
    // The check runs before each step, so at least kMaxRealChars + 2 bytes are free whenever a
    // conversion or a CR LF pair is staged.
    if (used > sizeof staged - kMaxRealChars - 2) {
      append(staged, used);
      used = 0;
    }
    char c = *p;
    if (c != '%') {
      if (c == '\n') staged[used++] = '\r';
      staged[used++] = c;
      continue;
    }
    char conversion = *++p;
    // A lone % at the end of the format ends the output there.
    if (conversion == '\0') break;
    if (conversion == '%') {
      staged[used++] = '%';
      continue;
    }
    // A format that does not match its arguments is a bug in the caller:
    // print nothing for a missing argument rather than read past them.
    if (next >= count) continue;
    const Arg& arg = args[next++];
    switch (conversion) {
      case 'd': {
        // %d of a real truncates toward zero; the value is then cut to 32 bits.
        int64_t value = arg.kind == Arg::kReal ? static_cast<int64_t>(arg.real) : arg.integer;
        used = formatInt(staged + used, static_cast<int32_t>(value)) - staged;
        break;
      }
      case 'x':
        used = formatHex(staged + used, static_cast<uint32_t>(arg.integer)) - staged;
        break;
      case 'f': {
        float value = arg.kind == Arg::kReal ? static_cast<float>(arg.real)
                                             : static_cast<float>(arg.integer);
        used = formatReal(staged + used, value) - staged;
        break;
      }
      case 'c':
        if (arg.integer == '\n') staged[used++] = '\r';
        staged[used++] = static_cast<char>(arg.integer);
        break;
      case 's': {
        // %s of a non-text argument prints nothing.
        if (arg.kind != Arg::kText) break;
        std::size_t length = std::strlen(arg.text);
        // Twice the length is the most the string could take if every character were a line feed.
        // A longer string flushes what is staged and goes through write(), which converts line
        // feeds itself.
        if (2 * length <= sizeof staged - kMaxRealChars - 2 - used) {
          for (const char* t = arg.text; *t; ++t) {
            if (*t == '\n') staged[used++] = '\r';
            staged[used++] = *t;
          }
        } else {
          append(staged, used);
          used = 0;
          write(arg.text, length);
        }
        break;
      }
      default:
        break;
    }
  }
  append(staged, used);
}

bool TextReader::fill() {
  // Unread bytes remain, so nothing is read.
  if (begin_ < end_) return true;
  begin_ = end_ = 0;
  std::size_t got = file_ ? std::fread(buffer_, 1, sizeof buffer_, file_) : 0;
  end_ = got;
  // Zero also covers a read error and a null file.
  return got > 0;
}

long TextReader::readLine(char* line, std::size_t capacity) {
  if (capacity == 0) return 0;
  // limit leaves one byte for the terminating zero.
  std::size_t limit = capacity - 1;
  if (limit == 0) {
    // Room for the terminator alone: an empty piece, not the end of the file.
    line[0] = '\0';
    return 0;
  }
  std::size_t stored = 0;
  bool readAny = false;
  while (stored < limit) {
    if (begin_ == end_ && !fill()) {
      atEnd_ = true;
      break;
    }
    readAny = true;
    // Copy a run of ordinary characters at once.
    std::size_t room = limit - stored;
    std::size_t available = end_ - begin_;
    std::size_t span = available < room ? available : room;
    const char* start = buffer_ + begin_;
    // run counts the characters before the first CR or LF within span.
    std::size_t run = 0;
    while (run < span && start[run] != '\n' && start[run] != '\r') ++run;
    std::memcpy(line + stored, start, run);
    stored += run;
    begin_ += run;
    // The run used up the room or the block without meeting CR or LF; the loop then refills, or
    // stops for lack of room.
    if (run == span) continue;
    char c = buffer_[begin_];
    if (c == '\n') {
      line[stored++] = '\n';
      ++begin_;
      break;
    }
    // A carriage return: dropped when a line feed follows, else kept. The
    // line feed may lie in the next block.
    ++begin_;
    // Refilling here lets a CR at the end of one block see an LF at the start of the next.
    if (begin_ == end_) fill();
    // A CR before an LF is dropped: the loop goes round and the LF is stored as the line's end.
    if (begin_ < end_ && buffer_[begin_] == '\n') continue;
    line[stored++] = '\r';
  }
  // -1 only when the first fill already found no data.
  if (!readAny && stored == 0) return -1;
  line[stored] = '\0';
  return static_cast<long>(stored);
}
