#include "tools/w3text/paths.h"

#include <filesystem>
#include <system_error>

std::string besideFile(const std::string& path, const std::string& name) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  bool same = std::filesystem::equivalent(a, b, error);
  return !error && same;
}
