/*
 * Checks map files by converting each one to text and back into temporary files, then comparing
 * the result with the original byte for byte. checkFile opens the file's set and a temporary text
 * file, then calls checkTrip. checkTrip runs kind.toText and then kind.toBinary, and compares each
 * part with firstDifference. explain turns the first mismatch into either a size message or an
 * offset with the field found there. reportCheck prints each result, and checkFiles walks the
 * paths, passing maps to checkMap and returning 1 if any file fails.
 */
#include "tools/w3text/check_command.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "framework/layout_to_text.h"
#include "framework/message.h"
#include "tools/w3text/input_files.h"
#include "tools/w3text/map_check.h"
#include "tools/w3text/map_context.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"
#include "tools/w3text/temporary_file.h"

namespace {

struct Difference {
  int64_t offset = 0;
  int64_t originalSize = 0;
  int64_t madeSize = 0;
};

// Leaves the stream at its end; callers rewind before reading.
int64_t sizeOf(FILE* stream) {
  std::fseek(stream, 0, SEEK_END);
  return std::ftell(stream);
}

// Reads both files in 64 KiB blocks and compares them byte by byte, adding the bytes matched to
// offset. A shorter read on one side ends the comparison at that length: sizes 100 and 99 stop
// with offset 99, which explain reports as a size difference.
std::optional<Difference> firstDifference(FILE* original, FILE* made) {
  Difference difference;
  difference.originalSize = sizeOf(original);
  difference.madeSize = sizeOf(made);
  std::rewind(original);
  std::rewind(made);
  char a[1 << 16];
  char b[1 << 16];
  for (;;) {
    std::size_t gotA = std::fread(a, 1, sizeof a, original);
    std::size_t gotB = std::fread(b, 1, sizeof b, made);
    std::size_t common = gotA < gotB ? gotA : gotB;
    for (std::size_t i = 0; i < common; ++i) {
      if (a[i] != b[i]) {
        difference.offset += static_cast<int64_t>(i);
        return difference;
      }
    }
    difference.offset += static_cast<int64_t>(common);
    if (gotA != gotB) return difference;
    if (gotA == 0) break;
  }
  // Reads that ended together still count as a difference if the sizes sizeOf took beforehand
  // differ.
  if (difference.originalSize != difference.madeSize) return difference;
  return std::nullopt;
}

std::string explain(const FileKind& kind, BinaryStreams originals, int part, int choice,
                    const Difference& difference) {
  // An offset at either file's end means one file is a prefix of the other, so the two sizes tell
  // more than an offset with no field.
  if (difference.offset == difference.originalSize || difference.offset == difference.madeSize) {
    return formatMessage("the file has %lld bytes, the one made from its text %lld",
                         static_cast<long long>(difference.originalSize),
                         static_cast<long long>(difference.madeSize));
  }
  std::string text = formatMessage("the first difference is at offset %lld (0x%llx)",
                                   static_cast<long long>(difference.offset),
                                   static_cast<unsigned long long>(difference.offset));
  // fieldAt names the field at that offset in this part, using the conversion's choice; an empty
  // name leaves just the offset.
  std::string field = kind.fieldAt(kind, originals, part, choice, difference.offset);
  return field.empty() ? text : text + ": " + field;
}

}  // namespace

CheckResult checkTrip(const FileKind& kind, BinaryStreams binaries,
                      const std::vector<std::string>& names, const layout::FileContext& context,
                      FILE* text) {
  CheckResult result;
  // One temporary file for each binary part receives the file made from the text; a null stream
  // means that file could not be created, and errno still holds the reason.
  std::vector<TemporaryFile> made(binaries.size());
  std::vector<FILE*> madeStreams;
  for (const TemporaryFile& file : made) madeStreams.push_back(file.stream());
  if (std::count(madeStreams.begin(), madeStreams.end(), nullptr) > 0) {
    result.detail = systemProblem("cannot create a temporary file", errno);
    return result;
  }

  layout::TextConversion conversion;
  // Drops warnings left from any earlier conversion, so result.warnings holds only this file's
  // warnings.
  takeConversionWarnings();
  try {
    conversion = kind.toText(kind, binaries, text, baseName(names[0]), context);
  } catch (const layout::Failure& failure) {
    result.warnings = takeConversionWarnings();
    result.detail = failure.what();
    return result;
  }
  result.warnings = takeConversionWarnings();
  result.description = conversion.description;
  // toBinary reads the text that toText has just written, starting from its beginning.
  std::rewind(text);
  try {
    kind.toBinary(kind, text, madeStreams);
  } catch (const layout::Failure& failure) {
    result.detail = std::string("its text does not convert back: ") + failure.what();
    return result;
  }
  // Parts are compared in order, and only the first one that differs is reported; parts after the
  // first are named, since messages otherwise carry the first file's name.
  for (std::size_t part = 0; part < binaries.size(); ++part) {
    std::optional<Difference> difference = firstDifference(binaries[part], madeStreams[part]);
    if (!difference) continue;
    result.detail = "does not survive the trip through text: ";
    if (part > 0) result.detail += "in " + names[part] + ": ";
    result.detail +=
        explain(kind, binaries, static_cast<int>(part), conversion.choice, *difference);
    return result;
  }
  result.survives = true;
  // A file that survives can still carry a note, and truncation takes precedence over tail bytes.
  if (conversion.truncated) {
    result.detail = "the file ends where a list would start";
  } else if (conversion.tailBytes > 0) {
    result.detail = formatMessage("%lld bytes after the last field",
                                  static_cast<long long>(conversion.tailBytes));
  }
  return result;
}

CheckResult checkFile(const FileKind& kind, const std::string& path) {
  std::vector<std::string> paths = binaryPaths(kind, path);
  InputFiles inputs;
  if (!inputs.open(paths)) {
    CheckResult result;
    // The failing path is prefixed only when it is another file of the set rather than the one
    // asked for.
    result.detail = inputs.failedPath() == path
                        ? inputs.problem()
                        : inputs.failedPath() + ": " + inputs.problem();
    return result;
  }
  TemporaryFile text;
  if (!text.stream()) {
    CheckResult result;
    result.detail = systemProblem("cannot create a temporary file", errno);
    return result;
  }
  return checkTrip(kind, inputs.streams(), paths, mapFileContext(inputs.streams()[0], path),
                   text.stream());
}

bool reportCheck(const std::string& name, const CheckResult& result) {
  for (const std::string& warning : result.warnings) printMessage(name, "warning: " + warning);
  if (result.survives) {
    std::string line = name + ": " + result.description + ": survives";
    if (!result.detail.empty()) line += " (" + result.detail + ")";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);  // in order with the messages when both go to one file
  } else {
    // The description is left out when the file never converted, as failure.what() then stands
    // alone.
    printMessage(name, result.description.empty() ? result.detail
                                                  : result.description + ": " + result.detail);
  }
  return result.survives;
}

int checkFiles(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    // Map archives and folders go to checkMap, which reports its own files.
    if (isMapPath(path)) {
      if (checkMap(path) != 0) status = 1;
      continue;
    }
    const FileKind* kind = kindOfBinary(path);
    if (!kind) {
      printMessage(path, unknownKindProblem());
      status = 1;
      continue;
    }
    if (!reportCheck(path, checkFile(*kind, path))) status = 1;
  }
  return status;
}
