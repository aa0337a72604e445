/*
 * Drives whole conversions between a binary file and its text by running LayoutToText or
 * TextToLayout over a Layout. For the text direction, each attempt builds a fresh converter for
 * one choice value, and the files are rewound and the output truncated between attempts. An
 * attempt counts as exact only when it succeeds, leaves no bytes after the last field and is not
 * truncated. The first exact attempt wins; otherwise the preferred choice is run once more so that
 * its text is what stays in the output.
 */
#include "framework/layout_conversion.h"

#include <unistd.h>

#include <memory>

#include "framework/layout_to_text.h"
#include "framework/text_to_layout.h"

namespace layout {

namespace {

// readHead reads at most this many bytes, which is all FileContext::head keeps.
constexpr std::size_t kHeadBytes = 64;
// The offset of the skin identifier in the first record of a placed units
// or doodads file: 16 header bytes, type, variation, position, facing, scale.
constexpr std::size_t kFirstSkinOffset = 52;

// The output is flushed before it is truncated, so text still buffered from the failed attempt
// cannot land in the file after ftruncate empties it.
void rewindBoth(FILE* input, FILE* output) {
  std::fflush(output);
  if (std::fseek(input, 0, SEEK_SET) != 0 || std::fseek(output, 0, SEEK_SET) != 0 ||
      ftruncate(fileno(output), 0) != 0) {
    throw Failure("cannot go back to the start of the files to try another layout");
  }
}

// The outcome of one walk: on success the result fields are set; on failure only the message and
// the description.
struct Attempt {
  bool succeeded = false;
  std::string failure;
  TextConversion result;
};

Attempt attempt(const Layout& layout, FILE* input, FILE* output, const std::string& binaryName,
                int choice) {
  Attempt outcome;
  outcome.result.choice = choice;
  // A new converter per attempt, so no slot, tail count or truncation state carries over from an
  // earlier choice.
  auto converter = std::make_unique<LayoutToText>(layout, input, output, binaryName);
  try {
    converter->convert(choice);
    if (!converter->flush()) throw Failure("cannot write the text");
    outcome.succeeded = true;
    outcome.result.tailBytes = converter->tailBytes();
    outcome.result.truncated = converter->truncated();
  } catch (const Failure& failure) {
    outcome.failure = failure.what();
  }
  // Taken even after a failure, so the description shows how far the header was read.
  outcome.result.description = converter->description();
  return outcome;
}

// Any leftover byte or a cut-off file makes the attempt inexact, even though it succeeded.
bool exact(const Attempt& a) { return a.succeeded && a.result.tailBytes == 0 && !a.result.truncated; }

}  // namespace

TextConversion convertToText(const Layout& layout, FILE* input, FILE* output,
                             const std::string& binaryName, const FileContext& context) {
  const Entry* choiceEntry = choiceOf(layout);
  int choices = choiceEntry ? nameCount(choiceEntry->names) : 1;
  int preferred = layout.preferredChoice ? layout.preferredChoice(context) : 0;
  Attempt first = attempt(layout, input, output, binaryName, preferred);
  if (exact(first)) return first.result;
  // Example with two choices and preferred 1: try 1; if inexact, try 0. If that is inexact too,
  // the block below rewinds and runs 1 again.
  for (int choice = 0; choice < choices; ++choice) {
    if (choice == preferred) continue;
    rewindBoth(input, output);
    Attempt other = attempt(layout, input, output, binaryName, choice);
    if (exact(other)) return other.result;
  }
  // With a single choice, the output still holds the only attempt's text, so no rerun is needed.
  if (choices > 1) {
    rewindBoth(input, output);
    first = attempt(layout, input, output, binaryName, preferred);
  }
  if (!first.succeeded) throw Failure(first.failure);
  return first.result;
}

void convertToBinary(const Layout& layout, FILE* input, FILE* output) {
  auto converter = std::make_unique<TextToLayout>(layout, input, output);
  converter->convert();
  if (!converter->flush()) throw Failure("cannot write the file");
}

std::string readHead(FILE* input) {
  std::string head(kHeadBytes, '\0');
  // Shrinks to the bytes actually read, so a file shorter than 64 bytes gives a shorter head.
  head.resize(std::fread(head.data(), 1, head.size(), input));
  std::fseek(input, 0, SEEK_SET);
  return head;
}

int preferSkins(const FileContext& context) {
  // The game version is major * 100 + minor, so 1.31 gives 131 and chooses 0, while 1.32 gives 132
  // and chooses 1.
  if (context.gameVersion >= 0) return context.gameVersion >= 132 ? 1 : 0;
  // The head must reach offset 52. Otherwise no byte can be tested, and the choice without skins
  // is taken.
  if (context.head.size() <= kFirstSkinOffset) return 0;
  return static_cast<unsigned char>(context.head[kFirstSkinOffset]) >= 0x20 ? 1 : 0;
}

}  // namespace layout
