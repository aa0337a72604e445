#include "tools/w3text/work_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"

namespace fs = std::filesystem;

namespace {

// A new name beside target, for a folder.
bool makeFolderBeside(const std::string& target, std::string* made) {
  std::string pattern = besideFile(target, "." + baseName(target) + ".w3text-XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return false;
  *made = name.data();
  return true;
}

// target as an absolute path without "." or ".." or a slash at its end,
// so that its folder is the one it lies in ("." lies in its parent).
std::string placeOf(const std::string& target) {
  std::string place = fs::absolute(target).lexically_normal().string();
  while (place.size() > 1 && place.back() == '/') place.pop_back();
  return place;
}

// Moves what the folder from holds into the empty folder to.
bool moveEntries(const std::string& from, const std::string& to) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(from, error)) {
    fs::path moved = fs::path(to) / entry.path().filename();
    if (std::rename(entry.path().c_str(), moved.c_str()) != 0) return false;
  }
  return !error;
}

}  // namespace

WorkFolder::~WorkFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

bool WorkFolder::start(const std::string& target) {
  std::string place = placeOf(target);
  std::error_code error;
  fs::path parent = fs::path(place).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  if (error || !makeFolderBeside(place, &path_)) {
    problem_ = systemProblem("cannot create a folder beside it", error ? error.value() : errno);
    path_.clear();
    return false;
  }
  // mkdtemp makes it for its owner alone; a folder made by mkdir would
  // have the permissions the umask leaves.
  mode_t mask = umask(0);
  umask(mask);
  chmod(path_.c_str(), 0777 & ~mask);
  return true;
}

bool WorkFolder::moveTo(const std::string& target, bool replace) {
  std::string place = placeOf(target);
  std::error_code error;
  fs::file_status status = fs::status(place, error);
  std::string aside;
  if (fs::is_directory(status)) {
    if (fs::is_empty(place, error)) {
      // The folder stays, with its permissions and whoever is in it.
      if (!moveEntries(path_, place)) {
        problem_ = systemProblem("cannot move the files into the folder", errno);
        return false;
      }
      fs::remove(path_, error);
      path_.clear();
      return true;
    }
    if (!replace) {
      problem_ = "the folder is not empty";
      return false;
    }
    if (!makeFolderBeside(place, &aside) ||
        std::rename(place.c_str(), (aside + "/old").c_str()) != 0) {
      problem_ = systemProblem("cannot move the earlier folder aside", errno);
      if (!aside.empty()) fs::remove(aside, error);
      return false;
    }
  } else if (fs::exists(status)) {
    problem_ = "it exists and is not a folder";
    return false;
  }
  if (std::rename(path_.c_str(), place.c_str()) != 0) {
    problem_ = systemProblem("cannot put the folder in place", errno);
    if (!aside.empty()) {
      std::rename((aside + "/old").c_str(), place.c_str());
      fs::remove(aside, error);
    }
    return false;
  }
  path_.clear();
  if (!aside.empty()) fs::remove_all(aside, error);
  return true;
}
