/*
 * Runs one of w3text's file kinds on a fuzz input. The binary side reads the head of the first
 * file and passes the binaries and a scratch text to checkTrip. The text side passes the input
 * text and scratch binaries to the kind's toBinary and discards a layout::Failure. Both sides look
 * the kind up by its map name first and close every stream they open.
 */
#include "fuzz/w3text_harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/layout.h"
#include "framework/layout_to_text.h"
#include "framework/layout_conversion.h"
#include "fuzz/fuzz_input.h"
#include "tools/w3text/check_command.h"
#include "tools/w3text/file_kinds.h"

namespace {

const FileKind& kindOf(std::string_view binaryName) {
  const FileKind* kind = kindOfBinary(binaryName);
  // An unknown name aborts the process, so a harness with a wrong name fails on its first input.
  if (!kind) {
    std::fprintf(stderr, "no kind for %.*s\n", static_cast<int>(binaryName.size()),
                 binaryName.data());
    std::abort();
  }
  return *kind;
}

}  // namespace

void fuzzW3textBinary(std::string_view binaryName, bool withCompanion, const uint8_t* data,
                      std::size_t size) {
  const FileKind& kind = kindOf(binaryName);
  std::vector<FILE*> binaries;
  std::vector<std::string> names = {std::string(binaryName)};
  if (withCompanion) {
    InputParts parts = splitInput(data, size);
    binaries = {openInput(parts.first), openInput(parts.second)};
    names.push_back(kind.companionName);
  } else {
    binaries = {openInput(data, size)};
  }
  layout::FileContext context;
  // The head is read from the first binary alone; with a companion, that is the trigger file.
  context.head = layout::readHead(binaries[0]);
  FILE* text = openScratch();
  checkTrip(kind, binaries, names, context, text);
  std::fclose(text);
  for (FILE* binary : binaries) std::fclose(binary);
}

void fuzzW3textText(std::string_view binaryName, bool withCompanion, const uint8_t* data,
                    std::size_t size) {
  const FileKind& kind = kindOf(binaryName);
  FILE* text = openInput(data, size);
  std::vector<FILE*> binaries = {openScratch()};
  if (withCompanion) binaries.push_back(openScratch());
  try {
    // A text that does not fit ends here as a layout::Failure; any other exception is left to
    // reach the fuzzer.
    kind.toBinary(kind, text, binaries);
  } catch (const layout::Failure&) {
  }
  for (FILE* binary : binaries) std::fclose(binary);
  std::fclose(text);
}
