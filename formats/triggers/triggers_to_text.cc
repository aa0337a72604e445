/*
 * Reads a trigger file of version 4 or 7 field by field and prints its text form, with an optional
 * custom text file read through a second reader. convert() checks the ID and version, and
 * convertBody() then walks categories, variables and triggers. Each ECA goes to convertECA(),
 * which recurses into nested ECAs, and each parameter to convertParameter(), which recurses into
 * call arguments and array indices; the FunctionTable gives how many parameters follow each
 * function name. The version7 flag, set once, decides which optional fields every read expects.
 * The custom header is read before the first trigger and each custom text right after its trigger.
 */
#include "formats/triggers/triggers_to_text.h"

#include <cstdlib>

#include "formats/triggers/trigger_text_words.h"
#include "framework/message.h"

// customInput and customText exist together or not at all, only when a custom file is given;
// customText holds kMaxCustomText characters plus a terminator, so a text of exactly
// kMaxCustomText characters still fits.
TriggersToTextConverter::TriggersToTextConverter(FILE* triggers, FILE* custom, FILE* text,
                                                 const std::string& extraFunctionsFolder)
    : BinaryToTextConverter(triggers, text),
      customInput(custom ? std::make_unique<BinaryReader>(custom) : nullptr),
      customText(custom ? std::make_unique<char[]>(kMaxCustomText + 1) : nullptr),
      functionTable(std::make_unique<FunctionTable>(extraFunctionsFolder)) {}

TriggersToTextConverter::~TriggersToTextConverter() = default;

bool TriggersToTextConverter::convert() {
  expectFileID("WTG!", "File ID error, expected WTG!, got %s");
  output.print("//\n// Warcraft 3 Triggers File\n//\n\n");
  output.print(".section Triggers (war3map.wtg & war3map.wct)\n");
  int32_t version = getLong();
  output.print(".version %d\n", version);
  // version7 must be set before convertBody(), since it decides the layout of every later field;
  // any version other than 4 or 7 fails before anything past the version is read.
  if (version == 7) {
    version7 = true;
  } else if (version != 4) {
    failWith("Version error, expected 4 or 7, got %d", version);
  }
  convertBody();
  output.print(".endSection Triggers (war3map.wtg & war3map.wct)\n");
  output.print("\n");
  return true;
}

// Reads the body in fixed order: categories, one long printed as .long, variables, the trigger
// count, then the triggers; a count of zero or less skips its loop but still prints the block's
// opening and closing lines.
void TriggersToTextConverter::convertBody() {
  output.print("\n");
  output.print(".categories\n");
  int32_t categoryCount = getLong();
  for (int32_t i = 0; i < categoryCount; ++i) {
    int32_t index = getLong();
    char name[256];
    getString(name, sizeof name);
    // The category flag is stored only in version 7; version 4 prints 0 for it.
    int32_t flag = version7 ? getLong() : 0;
    output.print("  .category %d \"%s\" %d\n", index, name, flag);
  }
  output.print(".endCategories\n");
  output.print("\n");

  int32_t longValue = getLong();
  output.print(".long %d\n", longValue);
  output.print("\n");

  int32_t variableCount = getLong();
  output.print(".variables\n");
  {
    char name[256];
    auto type = std::make_unique<char[]>(4096);
    char value[256];
    for (int32_t i = 0; i < variableCount; ++i) {
      getString(name, sizeof name);
      getString(type.get(), 4096);
      int32_t u1 = getLong();
      int32_t isArray = getLong();
      // size is stored only in version 7; version 4 prints 0.
      int32_t size = version7 ? getLong() : 0;
      int32_t isInited = getLong();
      getString(value, sizeof value);
      output.print("  .variable %s type %s u1 %d isArray %d size %d isInited %d value %s\n",
                   name, type.get(), u1, isArray, size, isInited, value);
    }
  }
  output.print(".endVariables\n");
  output.print("\n");

  int32_t triggerCount = getLong();
  // The custom header and trigger count are read here, before the first trigger, because the
  // per-trigger texts follow later in trigger order; a differing count fails through fail(), so it
  // carries the trigger file's offset.
  if (customInput) {
    convertCustomHeader();
    int32_t customCount = getCustomLong();
    if (customCount != triggerCount) {
      failWith("Custom trigger count %d does not match normal trigger count %d", customCount,
               triggerCount);
    }
  }

  output.print(".triggers\n");
  {
    char name[256];
    auto description = std::make_unique<char[]>(4096);
    for (int32_t i = 0; i < triggerCount; ++i) {
      output.print("\n");
      getString(name, sizeof name);
      getString(description.get(), 4096);
      // Carriage returns are stripped so the description keeps line-feed-only line ends; comment
      // is stored only in version 7.
      stripCR(description.get());
      int32_t comment = version7 ? getLong() : 0;
      int32_t enabled = getLong();
      int32_t custom = getLong();
      int32_t initiallyOff = getLong();
      int32_t mapInit = getLong();
      int32_t category = getLong();
      int32_t ecaCount = getLong();
      output.print(
          "  .trigger \"%s\" comment %d enable %d custom %d initiallyOff %d mapInit %d "
          "category %d\n",
          name, comment, enabled, custom, initiallyOff, mapInit, category);
      output.print("  .description \"%s\" .end\n", description.get());
      // A custom trigger must have no ECAs and gets no .ECAs block at all. Example: custom 1 with
      // ecaCount 0 prints only the .trigger and .description lines before its custom text.
      if (custom == 0) {
        output.print("  .ECAs\n");
        for (int32_t e = 0; e < ecaCount; ++e) convertECA(0);
        output.print("  .endECAs\n");
      } else if (ecaCount != 0) {
        failWith("Trigger \"%s\" has both custom & non-custom parts\n", name);
      }
      // Read for every trigger, custom or not, so the custom file stays matched to the triggers by
      // position.
      if (customInput) convertCustomText(custom != 0);
    }
  }
  output.print("\n");
  output.print(".endTriggers\n");
  output.print("\n");
}

// The group is stored only for nested ECAs (depth above 0), which only version 7 has, so a
// top-level ECA always prints group 0.
void TriggersToTextConverter::convertECA(int depth) {
  NestingGuard<TriggersToTextConverter> level(*this);
  int32_t group = 0;
  int32_t kind = getLong();
  if (depth > 0) group = getLong();
  // The range check comes before kind is used as the index into kECAKindWords.
  if (kind < 0 || kind > 2) {
    failWith("Unknown Event/Condition/Action type %d (0x%x)", kind, static_cast<unsigned>(kind));
  }
  getString(functionName, sizeof functionName);
  int32_t enabled = getLong();
  // A count of -1 means the name is unknown to the FunctionTable; without a count the reader
  // cannot tell where the parameters end.
  int32_t parameters = functionTable->parameterCount(functionName);
  if (parameters == -1) failWith("Unknown function %s", functionName);
  // The registered trigger is not stored; a count of 0 or less means none.
  if (kind == 0 && parameters > 0) --parameters;
  indent(depth);
  output.print("    %s %d %s enable %d\n", kECAKindWords[kind], group, functionName, enabled);
  for (int32_t i = 0; i < parameters; ++i) convertParameter(depth);
  indent(depth);
  // In version 7 the child count follows the parameters, and each child is read at depth + 1, so
  // it is indented one step more and reads a group; version 4 stores no count.
  if (version7) {
    int32_t children = getLong();
    output.print("    .endECA %d\n", children);
    for (int32_t i = 0; i < children; ++i) convertECA(depth + 1);
  } else {
    output.print("    .endECA 0\n");
  }
}

// Accepts kinds -1 to 3, with kind 2 laid out differently. The shared parameterValue and
// calledFunction buffers are printed before any recursion overwrites them.
void TriggersToTextConverter::convertParameter(int depth) {
  NestingGuard<TriggersToTextConverter> level(*this);
  int32_t kind = getLong();
  if (kind < -1 || kind > 3) {
    failWith("Unknown parameter type %d (0x%x)", kind, static_cast<unsigned>(kind));
  }
  indent(depth);
  getString(parameterValue, sizeof parameterValue);
  int32_t first = getLong();
  if (kind == 2) {
    int32_t second = getLong();
    getString(calledFunction, sizeof calledFunction);
    int32_t third = getLong();
    // A called function's count is used whole; no parameter is dropped as it is for events.
    int32_t arguments = functionTable->parameterCount(calledFunction);
    if (arguments == -1) failWith("Unknown function %s", calledFunction);
    output.print("      .param %s \"%s\" .end %d %d \"%s\" .end %d\n", kParameterKindWords[kind],
                 parameterValue, first, second, calledFunction, third);
    for (int32_t i = 0; i < arguments; ++i) convertParameter(depth + 1);
    // Version 7 puts an extra code, which must be 0, between the arguments and the end code.
    if (version7) {
      int32_t nextToEnd = getLong();
      if (nextToEnd != 0) {
        failWith("Unexpected next-to-end parameter code, expected 0, got %d (0x%x)", nextToEnd,
                 static_cast<unsigned>(nextToEnd));
      }
    }
    int32_t end = getLong();
    if (end != 0) {
      failWith("Unexpected end parameter code, expected 0, got %d (0x%x)", end,
               static_cast<unsigned>(end));
    }
    return;
  }
  int32_t end = getLong();
  // End code 1 on a variable marks an array element: the line uses kArrayParameterWord and one
  // index parameter follows, read in full with its own end code one level deeper. Example: kind 1
  // with end 1, followed by a kind 0 parameter with end 0, prints two lines, the second indented
  // two more blanks.
  if (kind == 1 && end == 1) {
    output.print("      .param %s \"%s\" .end %d\n", kArrayParameterWord, parameterValue, first);
    convertParameter(depth + 1);
    return;
  }
  if (end != 0) {
    failWith("Unexpected end parameter code, expected 0, got %d (0x%x)", end,
             static_cast<unsigned>(end));
  }
  // Kind -1 takes its word from kMissingParameterWord, not from kParameterKindWords; kinds 0, 1
  // and 3 use that table.
  if (kind == -1) {
    output.print("      .param %s \"%s\" .end %d\n", kMissingParameterWord, parameterValue,
                 first);
    return;
  }
  output.print("      .param %s \"%s\" .end %d\n", kParameterKindWords[kind], parameterValue,
               first);
}

// A version 4 custom file holds only the version, so empty comment and text lines are printed.
// Version 7 adds a zero-terminated comment and a length-prefixed common text. The checks here go
// through fail(), which appends the trigger file's offset; reads by getCustomString and
// getCustomLong fail through failCustom().
void TriggersToTextConverter::convertCustomHeader() {
  char* buffer = customText.get();
  int32_t customVersion = getCustomLong();
  // The custom version must be 1 with a version 7 trigger file and 0 with version 4.
  int32_t expected = version7 ? 1 : 0;
  if (customVersion != expected) {
    failWith("Custom trigger version is %d, expected %d", customVersion, expected);
  }
  if (!version7) {
    output.print(".commonCustomComment \"\" .end\n\n");
    output.print(".commonCustomText \"\" .end\n\n");
    return;
  }
  getCustomString(buffer, kMaxCustomText);
  stripCR(buffer);
  output.print(".commonCustomComment \"%s\" .end\n\n", buffer);
  output.print(".commonCustomText \"");
  int32_t length = getCustomLong();
  if (length < 0 || length > kMaxCustomText) {
    long long offset = customInput->offset();
    failWith("Common custom text length %d out of range 0 to %d in custom trigger file at "
             "offset %lld (0x%llx)",
             length, kMaxCustomText, offset, static_cast<unsigned long long>(offset));
  }
  // Cleared because the buffer still holds the comment; a length of 0 would otherwise print the
  // comment again as the text.
  buffer[0] = '\0';
  if (length > 0) {
    std::size_t got = customInput->read(buffer, static_cast<std::size_t>(length));
    if (got < static_cast<std::size_t>(length)) {
      long long offset = customInput->offset();
      failWith("Failure reading custom trigger file at offset %lld (0x%llx)", offset,
               static_cast<unsigned long long>(offset));
    }
    // length is at most kMaxCustomText and the buffer has one place more, so the terminator always
    // fits.
    buffer[length] = '\0';
    stripCR(buffer);
  }
  output.print("%s", buffer);
  output.print("\" .end\n\n");
}

void TriggersToTextConverter::convertCustomText(bool isCustom) {
  char* buffer = customText.get();
  int32_t length = getCustomLong();
  if (isCustom) {
    if (length < 0 || length > kMaxCustomText) {
      failCustomWith(formatMessage("Custom text length %d out of range 0 to %d", length,
                                   kMaxCustomText));
    }
    // Cleared so a length of 0 prints an empty text rather than the previous trigger's.
    buffer[0] = '\0';
    if (length != 0) {
      std::size_t got = customInput->read(buffer, static_cast<std::size_t>(length));
      if (got < static_cast<std::size_t>(length)) failCustomWith("Failure reading trigger");
      buffer[length] = '\0';
    }
    // writeQuoted leaves out the carriage returns.
    output.print("  .customText ");
    writeQuoted(buffer, ".end");
    output.print("\n");
    return;
  }
  // A non-custom trigger may have length 0, or length 1 with a single zero byte. Example: length 1
  // followed by byte 0 passes; length 1 followed by byte 7 fails.
  if (length == 1) {
    int byte = customInput->readByte();
    if (byte < 0) failCustomWith("Failure reading trigger");
    if (byte != 0) failCustomWith("Custom trigger with single non-zero byte");
  } else if (length != 0) {
    failCustomWith(formatMessage("Got custom text length %d for non-custom trigger", length));
  }
}

// Decodes the bytes as getLong() does, but from the custom file; a short read fails through
// failCustom() with the custom file's offset.
int32_t TriggersToTextConverter::getCustomLong() {
  unsigned char bytes[4];
  if (customInput->read(bytes, 4) < 4) failCustomWith("Read failure");
  return decodeInt32(bytes);
}

// Uses the same store-then-check loop as getString(), so at most maxchars - 2 characters pass:
// with maxchars 4, "ab" fits, but "abc" fails when its terminator is stored.
void TriggersToTextConverter::getCustomString(char* buffer, int maxchars) {
  int count = 0;
  for (;;) {
    int byte = customInput->readByte();
    if (byte < 0) failCustomWith("Unexpected EOF while reading string");
    buffer[count++] = static_cast<char>(byte);
    if (count >= maxchars) {
      failCustomWith(formatMessage("getString buffer overflow, maxchars is %d", maxchars));
    }
    if (byte == 0) return;
  }
}

void TriggersToTextConverter::failCustomWith(std::string text) {
  message = std::move(text);
  failCustom();
  // Not reached: failCustom() ends the process. g++ does not trust
  // [[noreturn]] on a virtual call and would warn that this function returns.
  std::exit(1);
}

// Unlike fail(), throws no VarnelException, so a caller's catch never sees these failures. The
// message is printed only when set, and the offset is 0 when there is no custom reader.
void TriggersToTextConverter::failCustom() {
  if (!message.empty()) {
    std::fprintf(stderr, "%s!\n", message.c_str());
    message.clear();
  }
  long long offset = customInput ? customInput->offset() : 0;
  std::fprintf(stderr, "Custom trigger input file offset: %lld (0x%llx)\n", offset,
               static_cast<unsigned long long>(offset));
  output.close();
  std::exit(1);
}

void TriggersToTextConverter::indent(int depth) {
  for (int i = 0; i < depth; ++i) output.write("  ", 2);
}
