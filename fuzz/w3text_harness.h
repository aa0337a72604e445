// w3text's conversions of one kind as the harnesses run them. The binary
// side takes the files through their text and back as w3text check does
// (the reader, the writer of the text, the text's reader and the search for
// the field of a difference); the text side converts a text to the kind's
// binary files.
#ifndef FUZZ_W3TEXT_HARNESS_H_
#define FUZZ_W3TEXT_HARNESS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

// The binary files of the kind of binaryName (its name in a map). With a
// companion (the trigger file's war3map.wct) the input holds the first
// file, kPartSeparator and the companion.
void fuzzW3textBinary(std::string_view binaryName, bool withCompanion, const uint8_t* data,
                      std::size_t size);

// A text to the binary files of the kind of binaryName; withCompanion: the
// companion is written too.
void fuzzW3textText(std::string_view binaryName, bool withCompanion, const uint8_t* data,
                    std::size_t size);

#endif  // FUZZ_W3TEXT_HARNESS_H_
