/*
 * Presents a map as one list of archive-style file entries, whether it is an archive read through
 * ArchiveReader or a folder of extracted files. open decides which by asking whether the path is a
 * directory, and must come first: files, find and extract all branch on isArchive_. For a folder,
 * listFolder turns listMapFolder's relative paths into entries with "\" separators and sizes,
 * sorts them by name and numbers them. problem_ holds the text of the last failure.
 */
#include "tools/w3text/map_source.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "tools/w3text/messages.h"

namespace fs = std::filesystem;

namespace {

// In archive names "/" stands for "\" and case is not significant.
int nameCharacter(char c) { return c == '/' ? '\\' : std::tolower(static_cast<unsigned char>(c)); }

// Lengths must match first, since each character maps to exactly one other; "A/b" matches "a\B",
// but "ab" never matches "ab ".
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (nameCharacter(a[i]) != nameCharacter(b[i])) return false;
  }
  return true;
}

// The length guard keeps the pointer inside text; strncasecmp then compares only the tail, so
// "m.W3X" ends with ".w3x".
bool endsWithCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

}  // namespace

bool hasArchiveSuffix(std::string_view path) {
  return endsWithCase(path, ".w3x") || endsWithCase(path, ".w3m");
}

bool MapSource::open(const std::string& path) {
  path_ = path;
  std::error_code error;
  // A path that is not a directory, or whose status cannot be read, goes to the archive reader, so
  // a missing path fails there with the reader's problem.
  if (fs::is_directory(path, error)) return listFolder();
  isArchive_ = true;
  if (archive_.open(path)) return true;
  problem_ = archive_.problem();
  return false;
}

bool listMapFolder(const std::string& folder, std::vector<std::string>* paths,
                   std::error_code* error) {
  // Errors from construction and from each increment land in *error and end the loop; paths
  // gathered before the failure stay in *paths.
  fs::recursive_directory_iterator walk(folder, *error);
  for (; !*error && walk != fs::recursive_directory_iterator(); walk.increment(*error)) {
    std::string base = walk->path().filename().string();
    if (!base.empty() && base[0] == '.') {
      // Turning off the pending recursion keeps the walk out of a hidden directory such as ".git",
      // so none of its files are listed.
      if (walk->is_directory(*error)) walk.disable_recursion_pending();
      continue;
    }
    if (walk->is_regular_file(*error)) {
      // Folder "m" and file "m/UI/a.txt" give "UI/a.txt".
      paths->push_back(walk->path().lexically_relative(folder).string());
    }
  }
  return !*error;
}

bool MapSource::listFolder() {
  std::error_code error;
  std::vector<std::string> paths;
  // Only error is checked afterwards, and the loop below reuses it for file_size, so either
  // failure ends in the same message.
  listMapFolder(path_, &paths, &error);
  for (const std::string& relative : paths) {
    ArchiveFile file;
    file.name = relative;
    for (char& c : file.name) {
      if (c == '/') c = '\\';
    }
    file.size = fs::file_size(fs::path(path_) / relative, error);
    if (error) break;
    folderFiles_.push_back(std::move(file));
  }
  if (error) {
    problem_ = systemProblem("cannot read the folder", error.value());
    return false;
  }
  // Sorting by the "\"-joined name makes the order independent of the directory walk; block then
  // gives each file its position in that order, 0, 1, 2 and so on.
  std::sort(folderFiles_.begin(), folderFiles_.end(),
            [](const ArchiveFile& a, const ArchiveFile& b) { return a.name < b.name; });
  for (std::size_t i = 0; i < folderFiles_.size(); ++i) {
    folderFiles_[i].block = static_cast<uint32_t>(i);
  }
  return true;
}

const std::vector<ArchiveFile>& MapSource::files() const {
  return isArchive_ ? archive_.files() : folderFiles_;
}

const ArchiveFile* MapSource::find(std::string_view name) const {
  // A linear scan that returns the first match, so of two names equal up to case and slash, the
  // earlier in files() wins.
  for (const ArchiveFile& file : files()) {
    if (sameName(file.name, name)) return &file;
  }
  return nullptr;
}

bool MapSource::extract(const ArchiveFile& file, FILE* output) {
  // Cleared first, so a successful call leaves problem() empty.
  problem_.clear();
  if (isArchive_) {
    if (archive_.extract(file, output)) return true;
    problem_ = archive_.problem();
    return false;
  }
  std::string path = path_ + "/";
  // Each "\" turns back into "/" to reach the file below path_, e.g. "UI\a.txt" becomes
  // "<path>/UI/a.txt".
  for (char c : file.name) path += c == '\\' ? '/' : c;
  FILE* input = std::fopen(path.c_str(), "rb");
  if (!input) {
    problem_ = systemProblem("cannot read the file", errno);
    return false;
  }
  // One 64 KiB buffer, static and so shared by every call.
  static char buffer[1 << 16];
  bool good = true;
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof buffer, input);
    // A short write counts as a failure and stops the copy.
    if (got > 0 && std::fwrite(buffer, 1, got, output) != got) {
      problem_ = systemProblem("cannot write the file", errno);
      good = false;
      break;
    }
    // A short read means end of file or an error, and ferror tells them apart; a file of exactly
    // 65536 bytes takes a second read that returns 0.
    if (got < sizeof buffer) {
      if (std::ferror(input)) {
        problem_ = systemProblem("cannot read the file", errno);
        good = false;
      }
      break;
    }
  }
  // input is closed on every path once it has opened; output stays open for the caller.
  std::fclose(input);
  return good;
}
