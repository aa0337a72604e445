/*
 * Builds a FileKind whose converters run a layout over a binary stream. layoutKind copies the
 * layout's names into the kind and stores a pointer to the layout, which the three functions read
 * back through kind.layout, so the layout must outlive every copy of the kind. toText and toBinary
 * use only the first stream.
 */
#include "tools/w3text/layout_kind.h"

#include <memory>

#include "framework/layout_to_text.h"

namespace {

layout::TextConversion layoutToText(const FileKind& kind, BinaryStreams binaries, FILE* text,
                                    const std::string& binaryName,
                                    const layout::FileContext& context) {
  return layout::convertToText(*kind.layout, binaries[0], text, binaryName, context);
}

void layoutToBinary(const FileKind& kind, FILE* text, BinaryStreams binaries) {
  layout::convertToBinary(*kind.layout, text, binaries[0]);
}

// Walks the file again, its text thrown away, to learn which field the
// offset falls in.
std::string layoutFieldAt(const FileKind& kind, BinaryStreams binaries, int part, int choice,
                          int64_t offset) {
  FILE* input = binaries[part];
  // The walker needs a text stream to write to; /dev/null takes that output, so the field lookup
  // runs only where that device can be opened.
  FILE* discard = std::fopen("/dev/null", "w");
  // The stream may already have been read to its end, so it is rewound first; if either step fails
  // the field is "".
  if (!discard || std::fseek(input, 0, SEEK_SET) != 0) {
    if (discard) std::fclose(discard);
    return "";
  }
  std::string field;
  {
    auto walker = std::make_unique<layout::LayoutToText>(*kind.layout, input, discard, "");
    walker->watch(offset);
    try {
      walker->convert(choice);
    } catch (const layout::Failure&) {
      // The walk that stops short names no field past where it stopped.
    }
    field = walker->watchedField();
  }
  std::fclose(discard);
  return field;
}

}  // namespace

FileKind layoutKind(const layout::Layout& layout, bool byExtension) {
  FileKind kind;
  kind.section = layout.section;
  kind.binaryName = layout.binaryName;
  kind.textName = layout.textName;
  kind.byExtension = byExtension;
  kind.layout = &layout;
  kind.toText = layoutToText;
  kind.toBinary = layoutToBinary;
  kind.fieldAt = layoutFieldAt;
  return kind;
}
