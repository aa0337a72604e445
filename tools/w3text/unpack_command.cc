/*
 * Unpacks a map, archive or folder, into DIR. run opens the source, refuses an unusable DIR and
 * gives each file a folder path and each convertible set a text name. It then writes the texts,
 * then the files kept as they are, then w3text-map.txt. An empty or new DIR is filled in a work
 * folder that moveTo puts in place only after all of that succeeded. A non-empty DIR, allowed by
 * force, is written in place and afterwards loses the files its earlier w3text-map.txt named that
 * this map no longer has. manifest_.files, inText_ and source_.files() line up by index.
 */
#include "tools/w3text/unpack_command.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "framework/conversion_failure.h"
#include "framework/message.h"
#include "tools/w3text/atomic_output.h"
#include "tools/w3text/folder_plan.h"
#include "tools/w3text/map_file_sets.h"
#include "tools/w3text/map_manifest.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"
#include "tools/w3text/progress_line.h"
#include "tools/w3text/work_folder.h"

namespace fs = std::filesystem;

namespace {

// How many files of one kind, version and layout became text, and how many
// stayed as they were, in the order the kinds first came.
class Summary {
 public:
  void add(const std::string& group, int texts, int binaries) {
    // emplace adds only a new name, giving it the next index, so groups_ keeps first-come order:
    // add("Triggers",1,0) then add("Triggers",0,1) leaves one group holding 1 and 1.
    auto [at, added] = index_.emplace(group, groups_.size());
    if (added) groups_.push_back({group, 0, 0});
    groups_[at->second].texts += texts;
    groups_[at->second].binaries += binaries;
  }

  // For groups of 3 texts and 0 kept, then 1 and 2, this prints "6 files into DIR, 4 of them as
  // text, 2 as they are", then one line per group.
  void print(const std::string& map, const std::string& dir) const {
    int texts = 0;
    int files = 0;
    for (const Group& group : groups_) {
      texts += group.texts;
      files += group.texts + group.binaries;
    }
    std::printf("%s: %d files into %s, %d of them as text, %d as they are\n", map.c_str(), files,
                dir.c_str(), texts, files - texts);
    for (const Group& group : groups_) {
      std::string counts;
      if (group.texts > 0) counts = formatMessage("%d as text", group.texts);
      if (group.binaries > 0) {
        if (!counts.empty()) counts += ", ";
        // One file reads "1 as it is"; more read, for example, "2 as they are".
        counts += formatMessage("%d as %s", group.binaries,
                                group.binaries == 1 ? "it is" : "they are");
      }
      std::printf("  %s: %s\n", group.name.c_str(), counts.c_str());
    }
  }

 private:
  struct Group {
    std::string name;
    int texts;
    int binaries;
  };
  std::vector<Group> groups_;
  // The name of each group, mapped to its place in groups_.
  std::map<std::string, std::size_t> index_;
};

// What the folder unpack fills already holds: the paths that the
// w3text-map.txt there names, for the files this map no longer has to be
// removed.
std::set<std::string> earlierPaths(const std::string& dir) {
  std::set<std::string> paths;
  FILE* text = std::fopen((dir + "/" + kManifestName).c_str(), "r");
  // With no list there, or one that cannot be opened, there is nothing earlier to remove.
  if (!text) return paths;
  try {
    MapManifest earlier = readManifest(text);
    for (const ManifestFile& file : earlier.files) {
      // The key is the same inFolder() form that removeEarlierFiles compares the new manifest
      // against.
      paths.insert(file.inFolder());
    }
  } catch (const ConversionFailure&) {
    // A damaged list names nothing to remove.
  }
  // Closed after the try, on the good and the damaged path alike.
  std::fclose(text);
  return paths;
}

// The first of the folders on the way from root to relative (not relative
// itself) that is a link, or "". --force fills a folder the user keeps, and
// a link there (war3mapImported -> ../elsewhere) would take the files
// written or removed under it outside DIR.
std::string linkOnTheWay(const std::string& root, const std::string& relative) {
  fs::path at = root;
  fs::path path = relative;
  std::error_code error;
  // Stops before the last part, so only folders are tested: for "a/b/c.txt" it checks root/a and
  // root/a/b, not the file. symlink_status looks at the name itself, not at where a link points.
  for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part) {
    at /= *part;
    if (fs::is_symlink(fs::symlink_status(at, error))) return at.string();
  }
  return "";
}

class Unpacker {
 public:
  // progress_ starts its clock here, so the quiet start of the progress line counts from the
  // unpacker's creation.
  Unpacker(const std::string& map, const std::string& dir, bool force)
      : map_(map), dir_(dir), force_(force), progress_("unpacking") {}

  int run();

 private:
  bool prepareFolder();
  void plan();
  bool refuseLinks();
  bool writeTexts();
  bool writeFiles();
  bool writeManifest();
  void removeEarlierFiles();
  void warn(const std::string& path, const std::string& message) {
    progress_.clear();
    printMessage(path, message);
  }
  // Writes the file at relative under the folder being filled.
  bool writeOutput(const std::string& relative, const std::function<bool(FILE*)>& fill,
                   AtomicOutput* output = nullptr);

  std::string map_;
  std::string dir_;
  bool force_;
  ProgressLine progress_;
  MapSource source_;
  MapContext context_;
  WorkFolder work_;
  std::string root_;  // the folder being filled: dir_, or the work folder
  std::vector<MapFileSet> sets_;
  MapManifest manifest_;
  // What the w3text-map.txt already in DIR names.
  std::set<std::string> earlier_;
  // manifest_.files[i] is source_.files()[i].
  std::vector<bool> inText_;
  // done_ counts the steps shown so far; steps_ is their total, set in run.
  std::size_t done_ = 0;
  std::size_t steps_ = 0;
  Summary summary_;
};

int Unpacker::run() {
  if (!source_.open(map_)) {
    printMessage(map_, source_.problem());
    return 1;
  }
  if (!prepareFolder()) return 1;
  // Steps happen in this order: the map context and the sets are read before plan, which names the
  // texts of those sets.
  readMapContext(source_, &context_);
  sets_ = mapFileSets(source_);
  plan();
  // Links are checked once plan has fixed every path and before anything is written.
  if (!refuseLinks()) return 1;
  // Every set is one step of writeTexts and every file one of writeFiles, even the ones skipped
  // there, so done_ ends at steps_.
  steps_ = sets_.size() + source_.files().size();
  // The order matters: writeFiles skips what writeTexts marked in inText_, and the manifest comes
  // last because failed texts clear their names first.
  if (!writeTexts() || !writeFiles() || !writeManifest()) return 1;
  // The line on standard error is removed before the summary goes to standard output.
  progress_.clear();
  // A work folder means DIR was empty or new; an existing DIR was written in place and only needs
  // its stale files removed.
  if (!work_.path().empty()) {
    if (!work_.moveTo(dir_)) {
      printMessage(dir_, work_.problem());
      return 1;
    }
  } else {
    // This runs only after every file and the list are written, so a failure earlier leaves the
    // earlier files alone.
    removeEarlierFiles();
  }
  summary_.print(map_, dir_);
  return 0;
}

// Refuses a folder that is not empty (unless force) or that overlaps a map
// folder, and starts the work folder that becomes a new DIR.
bool Unpacker::prepareFolder() {
  std::error_code error;
  fs::file_status status = fs::status(dir_, error);
  bool exists = fs::exists(status);
  if (exists && !fs::is_directory(status)) {
    printMessage(dir_, "it exists and is not a folder");
    return false;
  }
  // Only a map folder can overlap DIR as a whole; for an archive, writeOutput checks each path
  // against the map.
  if (!source_.isArchive() && overlaps(source_.path(), dir_)) {
    printMessage(dir_, "it overlaps the map folder " + map_ +
                           "; w3text never writes into the map it reads");
    return false;
  }
  // With an error code, is_empty answers false on failure, so a DIR that cannot be read counts as
  // not empty and needs force.
  bool empty = !exists || fs::is_empty(dir_, error);
  if (!empty && !force_) {
    printMessage(dir_, "the folder is not empty; give --force to unpack into it");
    return false;
  }
  if (empty) {
    if (!work_.start(dir_)) {
      printMessage(dir_, work_.problem());
      return false;
    }
    root_ = work_.path();
  } else {
    root_ = dir_;
    // The earlier list is read only for an existing DIR; a new one has nothing to remove.
    earlier_ = earlierPaths(dir_);
  }
  return true;
}

// Builds manifest_ with one entry per file in source order, then a text name for each set. Archive
// settings and per-file archive fields are copied only from an archive, for pack to rebuild it
// alike.
void Unpacker::plan() {
  const std::vector<ArchiveFile>& files = source_.files();
  manifest_.fromArchive = source_.isArchive();
  if (source_.isArchive()) {
    const ArchiveReader& archive = source_.archive();
    manifest_.header = archive.prefix();
    manifest_.settings.hashTableSize = archive.hashTableSize();
    manifest_.settings.sectorSize = archive.sectorSize();
    manifest_.settings.attributes = archive.attributes();
    manifest_.settings.deletedSlots = archive.deletedSlots();
    if (archive.hasSignature()) {
      warn(map_, "the archive's (signature) is not kept: a packed map is not signed");
    }
    if (archive.trailingBytes() > 0) {
      warn(map_, formatMessage("the %lld bytes after the archive (a signature) are not kept",
                               static_cast<long long>(archive.trailingBytes())));
    }
  }
  FolderPlan folder;
  // The list's own name is taken before any file of the map asks for a path.
  folder.take(kManifestName);
  inText_.assign(files.size(), false);
  for (const ArchiveFile& file : files) {
    ManifestFile entry;
    AddedFile& added = entry.entry;
    // An unnamed file is recorded with an empty name; its path comes from takeFor and a warning
    // names it.
    added.name = file.named ? file.name : "";
    added.named = file.named;
    if (source_.isArchive()) {
      added.nameA = file.nameA;
      added.nameB = file.nameB;
      added.slot = file.slot;
      added.locale = file.locale;
      added.flags = file.flags;
      added.time = file.time;
    }
    bool own = false;
    // own is false when the file could not get its own name as its path, which draws the warning
    // below.
    entry.path = folder.takeFor(file, &own);
    if (!file.named) {
      std::string message = formatMessage("a file that no list names (block %u) is kept as ",
                                          file.block) + entry.path;
      if (file.flags & kEncipheredFile) {
        message += "; its cipher key comes from its name, so w3text pack stores it unciphered";
      }
      warn(map_, message);
    } else if (!own) {
      warn(map_, "the file \"" + file.name +
                     "\" cannot lie under its name (no path inside a folder, or one another "
                     "file takes); it is kept as " + entry.path);
    }
    manifest_.files.push_back(std::move(entry));
  }
  for (MapFileSet& set : sets_) {
    // A set's files point into files, so the address difference gives the index shared with
    // manifest_.files.
    std::size_t first = static_cast<std::size_t>(set.files[0] - files.data());
    std::string text = folder.takeText(manifest_.files[first].path, set.kind->textName);
    // A set that gets no text name loses its kind, and writeTexts then counts its files as kept.
    if (text.empty()) set.kind = nullptr;  // no name for its text: kept as it is
    for (const ArchiveFile* file : set.files) {
      // Every file of the set records the same text name.
      manifest_.files[static_cast<std::size_t>(file - files.data())].text = text;
    }
  }
}

// Before anything is written into an existing DIR: false, after a
// message, when a file of the map (as it is or as its text) would lie under
// a link there.
bool Unpacker::refuseLinks() {
  if (root_ != dir_) return true;  // a new DIR holds no links
  for (const ManifestFile& file : manifest_.files) {
    // Both the file's own path and its text are tested; an empty text has nothing to test.
    for (const std::string* relative : {&file.path, &file.text}) {
      std::string link = relative->empty() ? "" : linkOnTheWay(dir_, *relative);
      if (!link.empty()) {
        printMessage(link,
                     "it is a link; w3text writes and removes nothing through a link in "
                     "the folder it unpacks into");
        return false;
      }
    }
  }
  return true;
}

// Writes root_/relative through an AtomicOutput. With given, the caller's output is opened and
// filled but its commit is left to the caller; otherwise a local one is committed here.
bool Unpacker::writeOutput(const std::string& relative, const std::function<bool(FILE*)>& fill,
                           AtomicOutput* given) {
  std::string path = root_ + "/" + relative;
  // A path in an existing DIR can name the archive itself, under a link or another spelling, and
  // sameFile catches that.
  if (source_.isArchive() && sameFile(path, map_)) {
    printMessage(path, "this is the map being unpacked; w3text never writes into the map it reads");
    return false;
  }
  std::error_code error;
  // The error is not checked here; open meets any folder that could not be made.
  fs::create_directories(fs::path(path).parent_path(), error);
  AtomicOutput own(path);
  AtomicOutput& output = given ? *given : own;
  if (!output.open()) {
    printMessage(path, output.problem());
    return false;
  }
  if (!fill(output.stream())) return false;
  // An output that was given stays uncommitted so the caller can decide after seeing the result.
  if (given) return true;
  if (!output.commit()) {
    printMessage(path, output.problem());
    return false;
  }
  return true;
}

// For each set: one progress step; a set without a kind only counts in the summary under its
// binary's section. Otherwise the text goes to an output left uncommitted. It is committed and its
// files marked in inText_ only when the round trip survives. If not, the output is dropped, unless
// a write failed, and the set's text names are cleared.
bool Unpacker::writeTexts() {
  const std::vector<ArchiveFile>& files = source_.files();
  for (const MapFileSet& set : sets_) {
    const ArchiveFile& first = *set.files[0];
    progress_.show(++done_, steps_, folderPath(first.name));
    std::size_t index = static_cast<std::size_t>(&first - files.data());
    if (!set.kind) {
      summary_.add(kindOfBinary(folderPath(first.name))->section, 0,
                   static_cast<int>(set.files.size()));
      continue;
    }
    const std::string& text = manifest_.files[index].text;
    AtomicOutput output(root_ + "/" + text);
    CheckResult result;
    // The fill always reports success, so the outcome is judged from result, not from writeOutput.
    bool written = writeOutput(text, [&](FILE* stream) {
      result = tripMapSet(source_, set, context_, stream);
      return true;
    }, &output);
    if (!written) return false;
    for (const std::string& warning : result.warnings) {
      warn(mapFileName(source_, first), "warning: " + warning);
    }
    // Summary lines group by the conversion's description, such as "Triggers version 7, custom
    // text version 1", when it gives one, and else by the section.
    std::string group = result.description.empty() ? set.kind->section : result.description;
    if (result.survives) {
      if (!output.commit()) {
        printMessage(output.path(), output.problem());
        return false;
      }
      for (const ArchiveFile* file : set.files) {
        inText_[static_cast<std::size_t>(file - files.data())] = true;
      }
      summary_.add(group, static_cast<int>(set.files.size()), 0);
    } else {
      // A failed write ends the run, while a text that merely does not survive only leads to a
      // warning.
      if (output.writeFailed()) {
        printMessage(output.path(), output.problem());
        return false;
      }
      warn(mapFileName(source_, first),
           (result.description.empty() ? "" : result.description + ": ") + result.detail +
               "; kept as it is");
      for (const ArchiveFile* file : set.files) {
        // With the text cleared, writeFiles writes these files as they are and the manifest names
        // no text for them.
        manifest_.files[static_cast<std::size_t>(file - files.data())].text.clear();
      }
      summary_.add(group, 0, static_cast<int>(set.files.size()));
    }
  }
  return true;
}

bool Unpacker::writeFiles() {
  const std::vector<ArchiveFile>& files = source_.files();
  // inSet marks the files of a set, which writeTexts has already counted; the rest go under "other
  // files".
  std::vector<bool> inSet(files.size(), false);
  for (const MapFileSet& set : sets_) {
    for (const ArchiveFile* file : set.files) {
      inSet[static_cast<std::size_t>(file - files.data())] = true;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    progress_.show(++done_, steps_, manifest_.files[i].path);
    // A file whose set became text is not written; the text stands for it.
    if (inText_[i]) continue;
    if (!inSet[i]) summary_.add("other files", 0, 1);
    bool written = writeOutput(manifest_.files[i].path, [&](FILE* stream) {
      // extract's failure is warned about here, because writeOutput stops on a false fill without
      // a message of its own.
      if (source_.extract(files[i], stream)) return true;
      warn(mapFileName(source_, files[i]), source_.problem());
      return false;
    });
    if (!written) return false;
  }
  return true;
}

bool Unpacker::writeManifest() {
  return writeOutput(kManifestName, [&](FILE* stream) {
    // The leading :: calls the global writeManifest, not this member of the same name.
    return ::writeManifest(manifest_, stream);
  });
}

// Removes each path the earlier list named that the new manifest does not.
void Unpacker::removeEarlierFiles() {
  std::set<std::string> kept;
  for (const ManifestFile& file : manifest_.files) {
    kept.insert(file.inFolder());
  }
  for (const std::string& relative : earlier_) {
    // Skipped: paths the map still has, paths that isInsidePath refuses, and paths under a link in
    // DIR.
    if (kept.count(relative) || !isInsidePath(relative) || !linkOnTheWay(dir_, relative).empty()) {
      continue;
    }
    fs::path path = fs::path(dir_) / relative;
    std::error_code error;
    // Only a regular file is removed, never a link or the map itself.
    if (!fs::is_regular_file(fs::symlink_status(path, error)) || sameFile(path, map_)) continue;
    fs::remove(path, error);
    // The folders it leaves empty go too, up to DIR.
    for (fs::path folder = path.parent_path(); folder != fs::path(dir_) && !error;
         folder = folder.parent_path()) {
      // Removing dir/a/b/x.txt removes b if it is now empty, then a, stopping at DIR, at the first
      // folder still holding something, or at any error.
      if (!fs::is_empty(folder, error) || error) break;
      fs::remove(folder, error);
    }
  }
}

}  // namespace

int unpackMap(const std::string& map, const std::string& dir, bool force) {
  Unpacker unpacker(map, dir, force);
  return unpacker.run();
}
