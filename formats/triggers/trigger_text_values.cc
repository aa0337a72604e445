#include "formats/triggers/trigger_text_values.h"

#include "framework/lossless_text.h"

namespace {

enum class LineBreaks { kCrLf, kLf, kNeither };

// Which multi-line form carries value exactly, if any.
LineBreaks lineBreaksOf(std::string_view value) {
  if (value.find('\0') != std::string_view::npos) return LineBreaks::kNeither;
  // The reader takes the first double quote followed by " .end" and a blank
  // or the line's end as the value's end; excluding every " .end" is simpler
  // and costs nothing real.
  if (value.find("\" .end") != std::string_view::npos) return LineBreaks::kNeither;
  bool anyCr = false;
  bool loneLf = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r') {
      if (i + 1 == value.size() || value[i + 1] != '\n') return LineBreaks::kNeither;
      anyCr = true;
    } else if (value[i] == '\n' && (i == 0 || value[i - 1] != '\r')) {
      loneLf = true;
    }
  }
  if (anyCr && loneLf) return LineBreaks::kNeither;
  return loneLf ? LineBreaks::kLf : LineBreaks::kCrLf;
}

// True when name is written as a bare word.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.starts_with("//")) return false;
  for (char c : name) {
    if (c <= ' ' || c > '~' || c == '"') return false;
  }
  return true;
}

}  // namespace

void appendName(std::string& out, std::string_view name) {
  if (isPlainName(name)) {
    out += name;
  } else {
    appendQuoted(out, name);
  }
}

void appendLongValue(std::string& out, std::string_view value) {
  switch (lineBreaksOf(value)) {
    case LineBreaks::kCrLf:
      // The writer turns each line feed back into CR LF.
      out += '"';
      for (char c : value) {
        if (c != '\r') out += c;
      }
      break;
    case LineBreaks::kLf:
      out += kLineFeedWord;
      out += " \"";
      out += value;
      break;
    case LineBreaks::kNeither:
      // Here the value holds a double quote or a line break, for which
      // appendQuoted writes the escaped form. (Values with zero bytes are
      // never long values: names end at them, stored texts go to hex.)
      appendQuoted(out, value);
      return;
  }
  out += "\" ";
  out += kLongValueEnd;
}

void appendStoredText(std::string& out, std::string_view bytes) {
  if (bytes.empty()) {
    out += kNoTextWord;
    return;
  }
  std::size_t zero = bytes.find('\0');
  if (zero == bytes.size() - 1) {
    appendLongValue(out, bytes.substr(0, zero));
  } else if (zero == std::string_view::npos) {
    appendLongValue(out, bytes);
    out += ' ';
    out += kNoZeroWord;
  } else {
    out += kHexWord;
    out += ' ';
    appendHex(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
}

void readName(TextLines& lines, std::string* value) {
  if (lines.nextStartsWith("\"") || lines.nextStartsWith("e\"")) {
    lines.quoted(value);
    return;
  }
  value->assign(lines.word("a name"));
}

void readLongValue(TextLines& lines, std::string* value) {
  if (lines.nextStartsWith("e\"")) {
    lines.quoted(value);
  } else if (lines.takeWord(kLineFeedWord)) {
    lines.multiLineValue(value, kLongValueEnd, "\n");
  } else {
    lines.multiLineValue(value, kLongValueEnd, "\r\n");
  }
}

void readStoredText(TextLines& lines, std::string* bytes) {
  bytes->clear();
  if (lines.takeWord(kNoTextWord)) return;
  if (lines.takeWord(kHexWord)) {
    lines.hex(bytes);
    return;
  }
  readLongValue(lines, bytes);
  if (!lines.takeWord(kNoZeroWord)) bytes->push_back('\0');
}
