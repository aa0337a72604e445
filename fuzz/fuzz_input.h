// What the harnesses share: the fuzz input as the streams a reader takes,
// scratch files for what it writes, and an input split in two for the
// readers that take two files. Nothing is written into the source tree or
// the current folder: scratch files lie in the system's temporary folder,
// without a name.
#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Separates the two files of an input that feeds two (the trigger file and
// its custom text file, the string file and the text of trigstrsubst). The
// seeds are made with it and the dictionaries hold it.
constexpr std::string_view kPartSeparator = "\n@@w3text-fuzz-part@@\n";

struct InputParts {
  std::string_view first;
  std::string_view second;  // empty when the input has no separator
  bool split = false;
};
// The input up to the first separator, and the rest after it.
InputParts splitInput(const uint8_t* data, std::size_t size);

// A stream that reads bytes (in memory, opened "rb"); an empty input reads
// as an empty file. Ends the process when memory runs out.
FILE* openInput(std::string_view bytes);
inline FILE* openInput(const uint8_t* data, std::size_t size) {
  return openInput({reinterpret_cast<const char*>(data), size});
}

// An empty scratch file, opened "w+", gone when closed. Ends the process
// when none can be made.
FILE* openScratch();

// An empty folder made once per process in the system's temporary folder
// and removed at exit (the trigger converters look for their extra
// functions files there and find none).
const std::string& emptyFolder();

// A stream that swallows what is written to it (messages of the readers
// that print their own).
FILE* discardStream();

#endif  // FUZZ_FUZZ_INPUT_H_
