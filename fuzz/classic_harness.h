// A classic converter class run on the fuzz input as its program runs it:
// the input file read from memory, the output written to a scratch file.
// A failure of the conversion (VarnelException) is the answer to a file
// that does not fit and ends the run of the input normally.
#ifndef FUZZ_CLASSIC_HARNESS_H_
#define FUZZ_CLASSIC_HARNESS_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "framework/varnel_exception.h"

// Runs converter->convert() and destroys the converter, which flushes its
// buffers. The converter gets the streams, and closes them when
// streamsClosed() says so (the object-table converters do at their end);
// the streams it leaves open are closed here.
template <class Converter>
void runClassic(std::unique_ptr<Converter> converter, FILE* const* streams, int count) {
  try {
    converter->convert();
  } catch (const VarnelException&) {
  }
  bool closed = false;
  if constexpr (requires { converter->streamsClosed(); }) closed = converter->streamsClosed();
  converter.reset();
  if (!closed) {
    for (int i = 0; i < count; ++i) {
      if (streams[i]) std::fclose(streams[i]);
    }
  }
}

// One input file, one output file.
template <class Converter>
int fuzzClassic(const uint8_t* data, std::size_t size) {
  FILE* streams[] = {openInput(data, size), openScratch()};
  runClassic(std::make_unique<Converter>(streams[0], streams[1]), streams, 2);
  return 0;
}

#endif  // FUZZ_CLASSIC_HARNESS_H_
