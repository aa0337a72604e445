/*
 * Replaces TRIGSTR_ references in a text file with strings from a map's string file.
 * runTrigStrSubst answers help and version requests, picks three paths, loads the string file into
 * a StringTable, then streams the text through substituteStrings into a TextWriter. Both files are
 * read with LineSource, which hands out one line at a time without its line end and counts lines
 * for messages; only the string file has a leading byte order mark dropped. Some problems are
 * warnings that let the run go on, others end it with status 1.
 */
#include "tools/trigstrsubst/trigstrsubst.h"

#include <cstdint>
#include <cstring>

#include "framework/number_format.h"
#include "framework/version.h"

namespace {

constexpr std::string_view kHeader = "STRING ";
constexpr std::string_view kReference = "TRIGSTR_";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void writeMessage(FILE* err, const std::string& message) {
  std::fwrite(message.data(), 1, message.size(), err);
  // Flushing each message keeps it in order with other output even if the run ends soon after.
  std::fflush(err);
}

// "<what><line> at line <number>\n"
void reportLine(FILE* err, std::string_view what, std::string_view line, int number) {
  std::string message(what);
  message.append(line);
  message += " at line ";
  message += std::to_string(number);
  message += '\n';
  writeMessage(err, message);
}

// The same about the line just read.
void reportLine(FILE* err, std::string_view what, const LineSource& lines) {
  reportLine(err, what, lines.text(), lines.number());
}

void reportPath(FILE* err, const char* what, const char* path) {
  std::string message(what);
  message += path;
  message += "!\n";
  writeMessage(err, message);
}

// Valid slots are 0 up to kStringSlots - 1; negative numbers are outside.
bool inTable(int64_t number) { return number >= 0 && number < kStringSlots; }

}  // namespace

void LineSource::skipByteOrderMark() {
  // A read of three characters at most: a line shorter than that ends in
  // its line feed and is line 1 as it stands.
  long got = reader_.readLine(pending_, sizeof pending_);
  // A result of zero or less leaves nothing pending, and next() then reads as usual.
  if (got <= 0) return;
  if (std::string_view(pending_, got) == kByteOrderMark) return;
  pendingLength_ = static_cast<std::size_t>(got);
}

bool LineSource::next() {
  std::size_t stored = 0;
  if (pendingLength_ > 0) {
    std::memcpy(line_, pending_, pendingLength_);
    stored = pendingLength_;
    pendingLength_ = 0;
    if (line_[stored - 1] != '\n') {
      // The rest of the read the characters ahead began.
      long got = reader_.readLine(line_ + stored, sizeof line_ - stored);
      if (got > 0) stored += static_cast<std::size_t>(got);
    }
  } else {
    long got = reader_.readLine(line_, sizeof line_);
    // End of input ends the lines only when nothing is pending, so a short first line without a
    // line feed is still returned.
    if (got < 0) return false;
    stored = static_cast<std::size_t>(got);
  }
  std::size_t end = 0;
  while (end < stored && line_[end] != '\r' && line_[end] != '\n') ++end;
  length_ = end;
  ++number_;
  return true;
}

bool StringTable::load(FILE* file, FILE* err) {
  // Clearing first keeps no strings from an earlier load of the same table.
  for (std::string& slot : slots_) slot.clear();
  LineSource lines(file);
  lines.skipByteOrderMark();
  std::string header;
  std::string body;
  while (lines.next()) {
    // Anything outside a STRING block, stray braces included, is skipped.
    if (!lines.text().starts_with(kHeader)) continue;
    // Kept as a copy because later next() calls replace the line, and the messages after the body
    // still need the header.
    header = lines.text();
    int headerLine = lines.number();
    // No digits leave the number 0.
    int64_t number = 0;
    parseInteger(header.c_str() + kHeader.size(), &number);

    // Comment lines, then the opening brace.
    bool more = lines.next();
    while (more && lines.text().starts_with("//")) more = lines.next();
    // A missing brace, even at end of file, fails the whole load, and runTrigStrSubst then exits
    // with 1.
    if (!more || lines.text() != "{") {
      reportLine(err, "Expected \"{\", got ", lines);
      return false;
    }

    body.clear();
    bool firstLine = true;
    bool tooLong = false;
    // The body ends at a line that is exactly "}" or at end of input, so an unclosed body is still
    // stored.
    while (lines.next() && lines.text() != "}") {
      // After the limit is passed, the remaining body lines are read and dropped, so scanning
      // resumes after its "}".
      if (tooLong) continue;
      // Each line after the first also costs two characters for the "\r\n" joining it: lines "ab"
      // and "cde" make "ab\r\ncde", 7 characters.
      std::size_t added = lines.text().size() + (firstLine ? 0 : 2);
      if (body.size() + added > kWorkChars) {
        tooLong = true;
        continue;
      }
      if (!firstLine) body += "\r\n";
      body.append(lines.text());
      firstLine = false;
    }

    if (tooLong) {
      reportLine(err, "Ignoring string longer than 7999 characters in ", header, headerLine);
    } else if (!body.empty()) {
      if (inTable(number)) {
        // A later block with the same number replaces the earlier string.
        slots_[static_cast<std::size_t>(number)] = body;
      } else {
        reportLine(err, "Ignoring string number outside 0 to 15999 in ", header, headerLine);
      }
    }
  }
  return true;
}

const std::string* StringTable::find(int number) const {
  if (!inTable(number)) return nullptr;
  const std::string& slot = slots_[static_cast<std::size_t>(number)];
  return slot.empty() ? nullptr : &slot;
}

bool substituteStrings(const StringTable& table, FILE* input, TextWriter& output,
                       FILE* err) {
  LineSource lines(input);
  while (lines.next()) {
    std::string_view line = lines.text();
    // Only the first TRIGSTR_ of a line is replaced; any later ones are copied as they stand.
    std::size_t found = line.find(kReference);
    if (found == std::string_view::npos) {
      output.write(line);
      // Each line is written with a single "\n", whatever line end it had.
      output.put('\n');
      continue;
    }

    std::size_t numberStart = found + kReference.size();
    // The number runs to the next space or double quote, or to the line's end: Name="TRIGSTR_012"
    // gives "012", and after is the closing quote.
    std::size_t numberEnd = line.find_first_of(" \"", numberStart);
    if (numberEnd == std::string_view::npos) numberEnd = line.size();
    std::string_view numberText = line.substr(numberStart, numberEnd - numberStart);
    if (numberText.size() > kNumberChars) {
      reportLine(err, "String number longer than 15 characters in ", lines);
      return false;
    }
    int64_t number = 0;
    if (!parseInteger(std::string(numberText).c_str(), &number)) {
      reportLine(err, "Failed to parse string number in ", lines);
      return false;
    }

    const std::string* text = nullptr;
    if (!inTable(number)) {
      // An unknown or empty string is only a warning: the reference is dropped and the run goes
      // on.
      reportLine(err, "Substituting empty string for number outside 0 to 15999 in ", lines);
    } else {
      text = table.find(static_cast<int>(number));
      if (!text) reportLine(err, "Substituting empty string in ", lines);
    }

    std::string_view before = line.substr(0, found);
    std::string_view after = line.substr(numberEnd);
    std::size_t length = before.size() + (text ? text->size() : 0) + after.size();
    // The limit covers the whole output line; when it is passed, nothing of that line is written
    // and the run ends.
    if (length > kWorkChars) {
      reportLine(err, "Output line longer than 7999 characters in ", lines);
      return false;
    }
    output.write(before);
    if (text) output.write(*text);
    output.write(after);
    output.put('\n');
  }
  return true;
}

SubstitutionPaths pickSubstitutionPaths(int argc, const char* const* argv) {
  SubstitutionPaths paths;
  int count = argc - 1;
  // One to three arguments fill TEXT, OUTPUT and STRINGS in that order; with none, or four or
  // more, every path keeps its default.
  if (count >= 1 && count <= 3) paths.text = argv[1];
  if (count >= 2 && count <= 3) paths.output = argv[2];
  if (count == 3) paths.strings = argv[3];
  return paths;
}

const char kTrigStrSubstUsage[] =
    "Usage: trigstrsubst [TEXT [OUTPUT [STRINGS]]]\n"
    "       trigstrsubst -h | --help | --version\n"
    "\n"
    "  TEXT     the text read, CustomUnits.txt by default\n"
    "  OUTPUT   the file written, StringsOut.txt by default\n"
    "  STRINGS  the map's string file, read, war3map.wts by default\n"
    "\n"
    "Copies TEXT to OUTPUT with the first TRIGSTR_ reference of each line\n"
    "replaced by its string from STRINGS. Arguments left out take the defaults\n"
    "in the current folder; with four or more arguments all three do.\n";

int runTrigStrSubst(int argc, const char* const* argv, FILE* err, FILE* out) {
  // The options count only as the sole argument; with more arguments, "-h" is taken as a path.
  if (argc == 2) {
    std::string_view argument = argv[1];
    bool help = argument == "-h" || argument == "--help";
    if (help || argument == "--version") {
      std::string answer = help ? kTrigStrSubstUsage
                                : std::string("trigstrsubst ") + kW3TextVersion + "\n";
      std::fwrite(answer.data(), 1, answer.size(), out);
      // Status 1 when writing or flushing the answer failed.
      return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
    }
  }

  SubstitutionPaths paths = pickSubstitutionPaths(argc, argv);

  StringTable table;
  {
    // The string file is loaded before OUTPUT is opened, so a bad string file leaves OUTPUT
    // untouched.
    FILE* strings = std::fopen(paths.strings, "r");
    if (!strings) {
      reportPath(err, "Failed to open ", paths.strings);
      return 1;
    }
    bool loaded = table.load(strings, err);
    // A read error ends the lines early, as the end of the file would.
    bool readWhole = !std::ferror(strings);
    std::fclose(strings);
    // A read error is reported before the load result, so it wins over a load failure.
    if (!readWhole) {
      reportPath(err, "Failed to read ", paths.strings);
      return 1;
    }
    // load has already printed its message.
    if (!loaded) return 1;
  }

  FILE* input = std::fopen(paths.text, "r");
  if (!input) {
    reportPath(err, "Failed to open ", paths.text);
    return 1;
  }
  FILE* outputFile = std::fopen(paths.output, "w");
  if (!outputFile) {
    reportPath(err, "Failed to open ", paths.output);
    std::fclose(input);
    return 1;
  }
  bool done;
  bool written;
  {
    TextWriter output(outputFile);
    done = substituteStrings(table, input, output, err);
    // The result of close() is kept before the writer goes out of scope.
    written = output.close();
  }
  bool readWhole = !std::ferror(input);
  std::fclose(input);
  // A read error is reported only when substitution succeeded; otherwise substituteStrings has
  // already printed why it stopped.
  if (done && !readWhole) {
    reportPath(err, "Failed to read ", paths.text);
    return 1;
  }
  if (!written) {
    reportPath(err, "Failed to write ", paths.output);
    return 1;
  }
  // A failed substitution still leaves the lines written so far in OUTPUT, but the status is 1.
  return done ? 0 : 1;
}
