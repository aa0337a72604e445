// A binary file read field by field through a block buffer, that can go
// back to an earlier offset: the trigger converter walks the trigger file
// more than once from points inside it while it searches the parameter
// count of a function no table knows.
//
// Reads never fail: a read that runs into the end of the file says so by
// its result, and the caller names the field.
#ifndef FORMATS_TRIGGERS_SEEKABLE_READER_H_
#define FORMATS_TRIGGERS_SEEKABLE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class SeekableReader {
 public:
  // file is opened "rb" and seekable; not owned. The reader starts at
  // offset 0 and takes the file's size once.
  explicit SeekableReader(FILE* file);
  SeekableReader(const SeekableReader&) = delete;
  SeekableReader& operator=(const SeekableReader&) = delete;

  int64_t offset() const { return base_ + static_cast<int64_t>(begin_); }
  int64_t size() const { return size_; }
  int64_t left() const { return size_ - offset(); }
  // Every byte that reads took or passed since the reader was made.
  int64_t bytesRead() const { return bytesRead_; }

  // Goes to offset (0 to size()).
  void seek(int64_t offset);

  // False, taking nothing, when fewer than 4 bytes are left.
  bool readInt32(int32_t* value);
  // The bytes up to the next zero byte into text (without it), and the zero
  // byte taken. False when the file ends first or the string would be
  // longer than maxBytes; text then holds what was read.
  bool readCString(std::string* text, std::size_t maxBytes);
  // Appends exactly size bytes to bytes; false, taking nothing, when fewer
  // are left.
  bool readBytes(std::size_t size, std::string* bytes);

 private:
  // Makes at least one unread byte available; false at the end of the file.
  bool fill();

  FILE* file_;
  int64_t size_ = 0;
  int64_t base_ = 0;  // file offset of buffer_[0]
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  int64_t bytesRead_ = 0;
  char buffer_[1 << 16];
};

#endif  // FORMATS_TRIGGERS_SEEKABLE_READER_H_
