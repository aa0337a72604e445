/*
 * Path helpers for the commands: two string splits at the last '/', and two checks through
 * std::filesystem that resolve names before comparing them. Both checks swallow filesystem errors
 * and answer false, so a path that cannot be examined counts as neither the same file nor
 * overlapping.
 */
#include "tools/w3text/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// This is a text split, not a file system call: "/war3map.doo" gives "/" + name, and a path ending
// in '/' gives that folder plus name.
std::string besideFile(const std::string& path, const std::string& name) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// A path ending in '/' gives "", since nothing follows its last slash.
std::string baseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// equivalent compares the files the names resolve to and fails when either is missing; that
// failure becomes false rather than an exception.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  bool same = std::filesystem::equivalent(a, b, error);
  return !error && same;
}

bool overlaps(const std::string& a, const std::string& b) {
  std::error_code error;
  // weakly_canonical follows links and drops "." and ".." over the part that exists and keeps the
  // rest as written, so a folder not made yet still compares part by part.
  std::filesystem::path first = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
  if (error) return false;
  std::filesystem::path second = std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
  if (error) return false;
  auto within = [](const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Paths are compared by whole parts, not characters: outer "/t/map" with inner "/t/map/sub"
    // runs out of outer, so true; inner "/t/mapx" differs in its last part, so false.
    auto end = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first;
    // A trailing empty part of outer ("dir/") is no part at all.
    return end == outer.end() || (std::next(end) == outer.end() && end->empty());
  };
  // Checked both ways, so the order of the arguments does not matter.
  return within(first, second) || within(second, first);
}
