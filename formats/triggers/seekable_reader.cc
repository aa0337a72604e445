/*
 * Reads a binary file through a 64 KiB window. base_ is the file offset of the window's first
 * byte, and begin_ to end_ are its unread bytes. seek moves within the window without touching the
 * file when it can, and fill reloads the window from the byte just past it. The size is taken
 * once, and left() relies on it, so fixed-size reads fail before taking anything.
 */
#include "formats/triggers/seekable_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/binary_file.h"

SeekableReader::SeekableReader(FILE* file) : file_(file) {
  // When the end cannot be reached or ftell returns -1 or 0, the size stays 0 and every fixed-size
  // read reports too few bytes.
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    long end = std::ftell(file_);
    if (end > 0) size_ = end;
  }
  std::fseek(file_, 0, SEEK_SET);
}

void SeekableReader::seek(int64_t offset) {
  // The range includes the offset just past the window. For example, with base_ 65536 and end_
  // 65536, offset 131072 sets begin_ to 65536, and the next fill moves base_ there.
  if (offset >= base_ && offset <= base_ + static_cast<int64_t>(end_)) {
    begin_ = static_cast<std::size_t>(offset - base_);
    return;
  }
  std::fseek(file_, static_cast<long>(offset), SEEK_SET);
  base_ = offset;
  begin_ = end_ = 0;
}

bool SeekableReader::fill() {
  if (begin_ < end_) return true;
  base_ += static_cast<int64_t>(end_);
  begin_ = end_ = 0;
  std::fseek(file_, static_cast<long>(base_), SEEK_SET);
  end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  return end_ > 0;
}

bool SeekableReader::readInt32(int32_t* value) {
  if (left() < 4) return false;
  unsigned char bytes[4];
  // A value that straddles the window's end is taken byte by byte, refilling between bytes; left()
  // has already shown that four bytes remain.
  if (end_ - begin_ >= 4) {
    std::memcpy(bytes, buffer_ + begin_, 4);
    begin_ += 4;
  } else {
    for (unsigned char& byte : bytes) {
      if (!fill()) return false;
      byte = static_cast<unsigned char>(buffer_[begin_++]);
    }
  }
  bytesRead_ += 4;
  *value = decodeInt32(bytes);
  return true;
}

bool SeekableReader::readCString(std::string* text, std::size_t maxBytes) {
  text->clear();
  for (;;) {
    if (!fill()) return false;
    const char* start = buffer_ + begin_;
    // Scanning at most room+1 bytes lets a zero at position room still end a string of exactly
    // maxBytes. With maxBytes 3 and "abcd", four bytes are scanned, no zero is found, part is 4 >
    // 3, and "abc" is kept. room+1 is skipped at SIZE_MAX, where it would wrap to 0.
    std::size_t room = maxBytes - text->size();
    // No further than one byte past the limit: a search that tries many
    // readings of a file must not scan a whole buffer for each.
    std::size_t scan = std::min(end_ - begin_, room < SIZE_MAX ? room + 1 : room);
    const void* zero = std::memchr(start, 0, scan);
    std::size_t part =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : scan;
    if (part > room) {
      // begin_ is not advanced here, so the over-long part lands in text but is not taken from the
      // reader.
      text->append(start, room);
      return false;
    }
    text->append(start, part);
    begin_ += part;
    bytesRead_ += static_cast<int64_t>(part);
    if (zero) {
      ++begin_;
      ++bytesRead_;
      return true;
    }
  }
}

bool SeekableReader::readBytes(std::size_t size, std::string* bytes) {
  // Checking left() first keeps a short request from taking any bytes; bytesRead_ is credited for
  // the whole size before the copy.
  if (left() < static_cast<int64_t>(size)) return false;
  bytesRead_ += static_cast<int64_t>(size);
  while (size > 0) {
    if (!fill()) return false;
    std::size_t part = end_ - begin_ < size ? end_ - begin_ : size;
    bytes->append(buffer_ + begin_, part);
    begin_ += part;
    size -= part;
  }
  return true;
}
