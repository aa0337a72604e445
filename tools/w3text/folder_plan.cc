/*
 * Assigns each unpacked map file, and its text, a distinct path inside the output folder. take
 * records each taken path in files_ and each of its folder prefixes in folders_. A path is refused
 * when it is already a file or a folder, or when any prefix is a file. takeFor and takeText only
 * try candidates through take.
 */
#include "tools/w3text/folder_plan.h"

#include <cctype>

#include "framework/message.h"
#include "tools/w3text/map_manifest.h"
#include "tools/w3text/paths.h"

namespace {

// ".mdx" of "x\Footman.mdx"; "" when the base name has no short extension.
std::string extensionOf(const std::string& name) {
  std::size_t slash = name.find_last_of("\\/");
  std::size_t dot = name.rfind('.');
  // The dot must lie in the last path part and start at most 7 characters; "x\Footman.mdx" gives
  // ".mdx".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      name.size() - dot > 8) {
    return "";
  }
  std::string extension = name.substr(dot);
  for (char c : extension.substr(1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return "";
  }
  return extension;
}

}  // namespace

bool FolderPlan::take(const std::string& path) {
  if (!isInsidePath(path) || files_.count(path) || folders_.count(path)) return false;
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (files_.count(path.substr(0, slash))) return false;
  }
  files_.insert(path);
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    folders_.insert(path.substr(0, slash));
  }
  return true;
}

std::string FolderPlan::takeFor(const ArchiveFile& file, bool* own) {
  *own = file.named && take(folderPath(file.name));
  if (*own) return folderPath(file.name);
  // A named file that cannot keep its name gets its block number and its extension. An unnamed
  // file keeps its given name.
  std::string numbered = file.named ? formatMessage("File%08u", file.block) + extensionOf(file.name)
                                    : file.name;
  std::string path = numbered;
  // Marks "~2", "~3", and so on are added until a free path is found.
  for (int copy = 2; !take(path); ++copy) path = numbered + formatMessage("~%d", copy);
  return path;
}

std::string FolderPlan::takeText(const std::string& path, const char* textName) {
  std::string beside = besideFile(path, textName);
  if (take(beside)) return beside;
  // Falls back to the file's own name plus ".txt", as for a second table of one kind.
  if (take(path + ".txt")) return path + ".txt";
  return "";
}
