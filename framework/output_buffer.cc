/*
 * Keeps every OutputBuffer in an intrusive doubly linked list, so a single atexit handler can
 * flush them all when the process exits. The same code implements flushing, closing, large appends
 * and patching bytes already written. The constructor links a buffer and the destructor flushes it
 * before unlinking it. flushed_ counts the bytes handed to the stream, starting at the stream's
 * position when the buffer was made, so flushed_ + used_ is the file offset of the buffer's end;
 * patch() relies on this.
 */
#include "framework/output_buffer.h"

#include <cstdlib>

namespace {

// Every buffer still alive; exit() flushes them before stdio closes the
// streams, so the exit(1) of a failure keeps what was written.
OutputBuffer* liveBuffers = nullptr;

}  // namespace

struct OutputBufferRegistry {
  static void link(OutputBuffer* buffer) {
    // The static local runs std::atexit once, on the first buffer linked, however many buffers
    // follow.
    static const bool registered = (std::atexit(&flushAll), true);
    (void)registered;
    // New buffers go at the head; the list only points at live objects and owns none of them.
    buffer->next_ = liveBuffers;
    if (liveBuffers) liveBuffers->previous_ = buffer;
    liveBuffers = buffer;
  }
  static void unlink(OutputBuffer* buffer) {
    if (buffer->previous_) {
      buffer->previous_->next_ = buffer->next_;
    } else {
      liveBuffers = buffer->next_;
    }
    if (buffer->next_) buffer->next_->previous_ = buffer->previous_;
  }
  static void flushAll() {
    for (OutputBuffer* buffer = liveBuffers; buffer; buffer = buffer->next_) buffer->flush();
  }
};

OutputBuffer::OutputBuffer(FILE* file) : file_(file) {
  if (file_) {
    long start = std::ftell(file_);
    if (start > 0) flushed_ = start;
  }
  OutputBufferRegistry::link(this);
}

OutputBuffer::~OutputBuffer() {
  flush();
  OutputBufferRegistry::unlink(this);
}

bool OutputBuffer::flush() {
  if (!file_ || used_ == 0) return good_;
  if (std::fwrite(buffer_, 1, used_, file_) != used_) good_ = false;
  // flushed_ advances even after a short write, so offsets keep matching what was meant to be
  // written; good_ records the failure.
  flushed_ += used_;
  used_ = 0;
  return good_;
}

bool OutputBuffer::close() {
  if (!file_) return good_;
  flush();
  if (std::ferror(file_)) good_ = false;
  if (std::fclose(file_) != 0) good_ = false;
  file_ = nullptr;
  return good_;
}

void OutputBuffer::appendSlow(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  // A block as large as the buffer goes to the stream without the copy.
  if (size >= kCapacity && file_) {
    // Bytes already buffered must reach the stream first, or the output order would change.
    if (!flush()) return;
    if (std::fwrite(bytes, 1, size, file_) != size) good_ = false;
    flushed_ += static_cast<int64_t>(size);
    return;
  }
  while (size > 0) {
    if (used_ == kCapacity) flush();
    std::size_t part = kCapacity - used_;
    if (part > size) part = size;
    std::memcpy(buffer_ + used_, bytes, part);
    used_ += part;
    bytes += part;
    size -= part;
  }
}

bool OutputBuffer::patch(int64_t position, const void* data, std::size_t size) {
  // The patch lies wholly inside the unflushed buffer: with flushed_ 100, used_ 50, position 120
  // and size 4, it is copied at buffer_[20].
  if (position >= flushed_ && position + static_cast<int64_t>(size) <= flushed_ + static_cast<int64_t>(used_)) {
    std::memcpy(buffer_ + (position - flushed_), data, size);
    return good_;
  }
  if (!file_ || !flush()) return false;
  int64_t end = flushed_;
  // Otherwise the bytes are already in the file: seek back, overwrite them, then return to the end
  // so later writes append.
  if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) return false;
  bool written = std::fwrite(data, 1, size, file_) == size;
  if (std::fseek(file_, static_cast<long>(end), SEEK_SET) != 0) written = false;
  if (!written) good_ = false;
  return written;
}
