/*
 * Implements the test helpers: a temporary folder that removes itself, whole-file reads and
 * writes, small text edits, a little-endian fixture builder, and three ways of running a
 * conversion. streamWith puts inputs into tmpfile streams, and a layout call writes into another
 * such stream, which streamContents rewinds and reads back. runProgram instead forks a built
 * program and sends its output to temporary files. Corpus lookups use the folder named at build
 * time and answer empty when it is missing.
 */
#include "tests/support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/layout_conversion.h"
#include "framework/layout_to_text.h"

#ifndef W3TEXT_BIN_DIR
#error "W3TEXT_BIN_DIR must name the folder of the built programs"
#endif
#ifndef W3TEXT_CORPUS_DIR
#error "W3TEXT_CORPUS_DIR must name the folder of the real map files"
#endif

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset and falls back to /tmp. mkdtemp rewrites the trailing six X
  // characters in place, so it needs a writable, zero-terminated copy rather than pattern.c_str().
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/w3text.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when the folder is already gone or
  // cannot be removed.
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name) const { return path_ + "/" + name; }
void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  writeFile(file(name), bytes);
}
std::string ScratchDir::read(const std::string& name) const { return readFile(file(name)); }
bool ScratchDir::exists(const std::string& name) const { return fileExists(file(name)); }

std::string readFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  // streamContents rewinds first, so the whole file is read from offset 0.
  std::string bytes = streamContents(f);
  std::fclose(f);
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // Mode "wb" truncates an existing file; the bytes go out unchanged, zero bytes included.
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

int countLines(const std::string& text, const std::string& start) {
  int count = 0;
  std::string needle = "\n" + start;
  // Searching for "\n" + start leaves a match at offset 0 uncounted: text "ab\nab\nab" with start
  // "ab" finds "\nab" at 2 and 5 and gives 2.
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

std::string dos(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // A "\n" already preceded by "\r" gets a second one, so "a\r\n" becomes "a\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  // EXPECT_NE records a non-fatal failure, so the test goes on with text unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

Bytes& Bytes::i32(int32_t value) {
  // The unsigned copy makes the shifts well defined for negative values; bytes go low first, so -2
  // gives FE FF FF FF.
  uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>(bits >> (8 * i));
  return *this;
}

Bytes& Bytes::f32(float value) {
  int32_t bits;
  // memcpy takes the float's bit pattern without conversion, so 1.0f writes its IEEE bits, not the
  // integer 1.
  std::memcpy(&bits, &value, 4);
  return i32(bits);
}

Bytes& Bytes::u8(int value) {
  // Only the low eight bits survive: 256 writes 00 and -1 writes FF.
  bytes_ += static_cast<char>(value);
  return *this;
}

Bytes& Bytes::str(const std::string& text) {
  bytes_ += text;
  bytes_ += '\0';
  return *this;
}

Bytes& Bytes::id(const char (&text)[5]) {
  // The parameter takes a four-character literal plus its zero byte; only the four characters are
  // appended.
  bytes_.append(text, 4);
  return *this;
}

Bytes& Bytes::raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

FILE* streamWith(const std::string& bytes) {
  FILE* f = std::tmpfile();
  if (!f) throw std::runtime_error("tmpfile failed");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // The rewind lets a reader see the bytes just written; streamWith("") gives an empty stream to
  // write into.
  std::rewind(f);
  return f;
}

std::string streamContents(FILE* stream) {
  // Buffered writes reach the file before the rewind, so nothing written through this FILE is
  // missed.
  std::fflush(stream);
  std::rewind(stream);
  std::string bytes;
  char block[1 << 16];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, stream)) > 0) bytes.append(block, n);
  return bytes;
}

LayoutRun layoutToText(const layout::Layout& layout, const std::string& bytes, int gameVersion) {
  FILE* in = streamWith(bytes);
  FILE* out = streamWith("");
  LayoutRun run;
  try {
    layout::FileContext context;
    // The head is read from the same stream first, so convertToText starts where readHead left the
    // position.
    context.head = layout::readHead(in);
    context.gameVersion = gameVersion;
    layout::TextConversion result =
        layout::convertToText(layout, in, out, layout.binaryName, context);
    // On a Failure, choice and tailBytes keep their zero defaults, like output.
    run.output = streamContents(out);
    run.choice = result.choice;
    run.tailBytes = result.tailBytes;
  } catch (const layout::Failure& failure) {
    run.failed = true;
    run.error = failure.what();
  }
  // Both streams are closed on either path; tmpfile streams are deleted when closed.
  std::fclose(in);
  std::fclose(out);
  return run;
}

LayoutRun textToLayout(const layout::Layout& layout, const std::string& text) {
  FILE* in = streamWith(text);
  FILE* out = streamWith("");
  LayoutRun run;
  try {
    layout::convertToBinary(layout, in, out);
    run.output = streamContents(out);
  } catch (const layout::Failure& failure) {
    run.failed = true;
    run.error = failure.what();
  }
  std::fclose(in);
  std::fclose(out);
  return run;
}

std::string programPath(const std::string& program) {
  return std::string(W3TEXT_BIN_DIR) + "/" + program;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir) {
  std::string path = programPath(program);
  // The outputs go to files, not pipes, so that a long message cannot block
  // the child while the parent waits.
  FILE* err = std::tmpfile();
  FILE* out = std::tmpfile();
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A folder that cannot be entered and a failed execv both end in status 127, so that status
    // does not tell them apart; _exit skips the parent's exit handlers and stdio buffers copied by
    // fork.
    if (chdir(dir.c_str()) != 0) _exit(127);
    // The child's descriptors 1 and 2 share the parent's tmpfile offsets; the parent reads them
    // only after waitpid, through streamContents, which rewinds.
    dup2(fileno(err), 2);
    dup2(fileno(out), 1);
    // Standard input from /dev/null makes a program that reads input see end of file at once
    // instead of waiting.
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    std::vector<char*> argv;
    // argv[0] is the full path; the const_cast only satisfies execv's signature, which does not
    // modify the strings.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProgramRun run;
  // A program ended by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.stdErr = streamContents(err);
  run.stdOut = streamContents(out);
  std::fclose(err);
  std::fclose(out);
  return run;
}

std::string corpusMap(const std::string& map) {
  std::string dir = std::string(W3TEXT_CORPUS_DIR) + "/" + map;
  return fileExists(dir) ? dir : "";
}

std::vector<std::string> corpusMaps() {
  std::vector<std::string> maps;
  DIR* dir = opendir(W3TEXT_CORPUS_DIR);
  if (!dir) return maps;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Skips ".", ".." and hidden entries.
    if (name[0] == '.') continue;
    // Only folders holding war3map.w3i or war3map.imp count as maps.
    if (fileExists(std::string(W3TEXT_CORPUS_DIR) + "/" + name + "/war3map.w3i") ||
        fileExists(std::string(W3TEXT_CORPUS_DIR) + "/" + name + "/war3map.imp")) {
      maps.push_back(name);
    }
  }
  closedir(dir);
  // readdir gives no fixed order, so the names are sorted for repeatable tests.
  std::sort(maps.begin(), maps.end());
  return maps;
}
