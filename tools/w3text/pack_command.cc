/*
 * Packs a folder that w3text unpack wrote back into a map: an archive when the target name ends in
 * .w3x or .w3m, otherwise a folder. Packer::run reads the manifest, checks the target, warns about
 * files the manifest does not name, counts how many entries each text feeds, and puts the map's
 * own trigger data in force. For each manifest entry, bytesOf supplies a stream: a raw file from
 * DIR, the completed listfile, or one part of a text. A text is converted on the first entry that
 * needs it and kept in texts_ until done releases its last entry. packArchive writes the header
 * and then each entry through ArchiveWriter into an AtomicOutput; packFolder writes into a
 * WorkFolder that is moved into place at the end.
 */
#include "tools/w3text/pack_command.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "framework/conversion_failure.h"
#include "framework/layout_to_text.h"
#include "framework/message.h"
#include "framework/text_to_layout.h"
#include "tools/w3text/archive_writer.h"
#include "tools/w3text/atomic_output.h"
#include "tools/w3text/file_kinds.h"
#include "tools/w3text/input_files.h"
#include "tools/w3text/map_manifest.h"
#include "tools/w3text/map_source.h"
#include "tools/w3text/map_trigger_data.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"
#include "tools/w3text/progress_line.h"
#include "tools/w3text/temporary_file.h"
#include "tools/w3text/work_folder.h"

namespace fs = std::filesystem;

namespace {

// The files that one text converts back to, made when the first of them
// is packed and kept until the last is.
struct ConvertedText {
  const FileKind* kind = nullptr;
  // One temporary file per binary file of the kind; index 0 is the main file and index 1 the
  // companion.
  std::vector<TemporaryFile> parts;
  // Counted in run from the manifest; done erases the entry when the count reaches zero, which
  // drops its temporary files.
  int left = 0;  // the entries still to be packed
};

// The whole file at path, or "" when it cannot be read (the pack then
// reports it where it packs the file).
std::string readFile(const std::string& path) {
  std::string bytes;
  readWholeFile(path, &bytes);
  return bytes;
}

bool fileExists(const std::string& path) {
  struct stat info;
  // Only a regular file counts, so a directory at path gives false.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file's bytes, ready to be packed: a file of DIR, or a part of a text.
struct PackedBytes {
  FILE* stream = nullptr;
  uint64_t size = 0;
  // Set only when the stream belongs to this entry; text parts leave it null because their files
  // stay in texts_ for the other entries.
  FILE* owned = nullptr;  // closed after packing
};

class Packer {
 public:
  Packer(const std::string& dir, const std::string& map, bool force)
      : dir_(dir), map_(map), force_(force), progress_("packing") {}

  int run();

 private:
  bool readManifest();
  void warnAboutUnnamedFiles();
  bool bytesOf(const ManifestFile& file, PackedBytes* bytes);
  bool convertText(const std::string& text, ConvertedText* converted);
  void done(const ManifestFile& file, PackedBytes& bytes);
  bool packArchive();
  bool packFolder();
  std::string inDir(const std::string& relative) const { return dir_ + "/" + relative; }
  void warn(const std::string& path, const std::string& message) {
    progress_.clear();
    printMessage(path, message);
  }

  std::string dir_;
  std::string map_;
  bool force_;
  ProgressLine progress_;
  MapManifest manifest_;
  // The trigger data the map holds, in force while it packs.
  std::unique_ptr<MapTriggerData> triggerData_;
  std::map<std::string, ConvertedText> texts_;
  // The number of entries whose bytes came from a text, shown in the summary.
  int fromText_ = 0;
};

int Packer::run() {
  if (!readManifest()) return 1;
  // Checked before anything is written, so a target inside DIR, or DIR inside the target, is never
  // touched.
  if (overlaps(dir_, map_)) {
    printMessage(map_, "it overlaps the folder " + dir_ +
                           "; w3text never writes into the folder it packs");
    return 1;
  }
  bool toArchive = hasArchiveSuffix(map_);
  // An archive needs the header kept in the manifest, which a manifest made from a folder of map
  // files does not hold.
  if (toArchive && !manifest_.fromArchive) {
    printMessage(map_, dir_ + " holds a folder of map files, which has no map header to make an "
                              "archive of; pack it into a folder (a name without .w3x or .w3m)");
    return 1;
  }
  warnAboutUnnamedFiles();
  for (const ManifestFile& file : manifest_.files) {
    // texts_[...] starts at 0, so after the loop left is the number of entries a text makes, e.g.
    // 2 for a text that gives a file and its companion.
    if (!file.text.empty()) ++texts_[file.text].left;
    if (file.text.empty() && file.entry.named &&
        strcasecmp(file.entry.name.c_str(), kMapTriggerDataName) == 0) {
      std::string path = inDir(file.path);
      // Held for the whole pack, so the texts converted below see the map's functions; its
      // destructor restores the table when the Packer goes.
      triggerData_ = std::make_unique<MapTriggerData>(readFile(path), path);
    }
  }
  if (!(toArchive ? packArchive() : packFolder())) return 1;
  progress_.clear();
  std::printf("%s: %zu files into %s, %d of them from text\n", dir_.c_str(),
              manifest_.files.size(), map_.c_str(), fromText_);
  return 0;
}

bool Packer::readManifest() {
  std::string path = inDir(kManifestName);
  FILE* text = std::fopen(path.c_str(), "r");
  if (!text) {
    printMessage(dir_, systemProblem(std::string("cannot read its ") + kManifestName, errno) +
                           "; pack takes a folder that w3text unpack wrote");
    return false;
  }
  bool good = true;
  try {
    // The qualification reaches the free function, which the member of the same name would
    // otherwise hide.
    manifest_ = ::readManifest(text);
  } catch (const ConversionFailure& failure) {
    printMessage(path, failure.what());
    good = false;
  }
  std::fclose(text);
  return good;
}

void Packer::warnAboutUnnamedFiles() {
  // The manifest itself counts as named, so it is never warned about.
  std::set<std::string> named{kManifestName};
  for (const ManifestFile& file : manifest_.files) {
    // These strings are compared with listMapFolder's relative paths, so inFolder must give paths
    // in that same form.
    named.insert(file.inFolder());
  }
  std::error_code error;
  std::vector<std::string> paths;
  // A listing error is not reported; the files listed before it are still checked.
  listMapFolder(dir_, &paths, &error);
  for (const std::string& relative : paths) {
    if (!named.count(relative)) {
      warn((fs::path(dir_) / relative).string(),
           std::string("not named in ") + kManifestName + ", so not packed");
    }
  }
}

bool Packer::convertText(const std::string& text, ConvertedText* converted) {
  std::string path = inDir(text);
  FILE* input = std::fopen(path.c_str(), "r");
  if (!input) {
    warn(path, systemProblem("cannot read the file", errno));
    return false;
  }
  bool good = true;
  try {
    // Only the section line is read, to choose the kind; the rewind then lets toBinary read the
    // text from its start.
    layout::SectionLine section = layout::readSectionLine(input);
    converted->kind = kindOfSection(section.section);
    if (!converted->kind) {
      throw ConversionFailure(unknownSectionProblem(section));
    }
    std::rewind(input);
    converted->parts.resize(0);
    std::vector<FILE*> streams;
    for (int part = 0; part < converted->kind->binaryCount(); ++part) {
      converted->parts.emplace_back();
      streams.push_back(converted->parts.back().stream());
      // Each part needs its own temporary file; one that cannot be made ends the conversion with
      // the errno text.
      if (!streams.back()) throw ConversionFailure(systemProblem("cannot create a temporary file", errno));
    }
    // This first call discards warnings left by earlier conversions, so the loop below reports
    // only this text's.
    takeConversionWarnings();
    converted->kind->toBinary(*converted->kind, input, streams);
    for (const std::string& warning : takeConversionWarnings()) warn(path, "warning: " + warning);
  } catch (const ConversionFailure& failure) {
    warn(path, failure.what());
    good = false;
  }
  std::fclose(input);
  return good;
}

bool Packer::bytesOf(const ManifestFile& file, PackedBytes* bytes) {
  // The listfile in DIR is passed through completedListfile with the manifest and packed from a
  // temporary file. readFile gives "" for a missing file, so fileExists is what reports its
  // absence.
  if (file.text.empty() && file.entry.named && file.entry.name == "(listfile)") {
    std::string path = inDir(file.path);
    if (!fileExists(path)) {
      warn(path, systemProblem("cannot read the file", ENOENT));
      return false;
    }
    std::string listfile = completedListfile(readFile(path), manifest_);
    FILE* stream = std::tmpfile();
    if (!stream || std::fwrite(listfile.data(), 1, listfile.size(), stream) != listfile.size()) {
      warn(path, systemProblem("cannot write a temporary file", errno));
      if (stream) std::fclose(stream);
      return false;
    }
    std::rewind(stream);
    *bytes = PackedBytes{stream, listfile.size(), stream};
    return true;
  }
  if (file.text.empty()) {
    std::string path = inDir(file.path);
    FILE* stream = std::fopen(path.c_str(), "rb");
    struct stat info;
    // fopen can succeed on a directory; fstat catches that case and reports it as EISDIR.
    if (!stream || fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
      warn(path, systemProblem("cannot read the file", stream ? EISDIR : errno));
      if (stream) std::fclose(stream);
      return false;
    }
    *bytes = PackedBytes{stream, static_cast<uint64_t>(info.st_size), stream};
    return true;
  }
  ConvertedText& converted = texts_[file.text];
  // Only the first entry of a text converts it; later entries find kind set and reuse its parts.
  if (!converted.kind && !convertText(file.text, &converted)) return false;
  // The companion of the kind is the second file its text makes.
  std::size_t part = 0;
  const char* companion = converted.kind->companionName;
  // An entry whose base name equals the kind's companionName, in any case, takes part 1; every
  // other entry of the text takes part 0.
  if (companion && file.entry.named &&
      strcasecmp(baseName(folderPath(file.entry.name)).c_str(), companion) == 0) {
    part = 1;
  }
  FILE* stream = converted.parts[part].stream();
  // The size is measured by seeking to the end, and the rewind lets the writer read from the start
  // even when an earlier entry already read this part.
  std::fseek(stream, 0, SEEK_END);
  bytes->size = static_cast<uint64_t>(std::ftell(stream));
  std::rewind(stream);
  bytes->stream = stream;
  bytes->owned = nullptr;
  return true;
}

void Packer::done(const ManifestFile& file, PackedBytes& bytes) {
  // Only owned streams are closed; the reset keeps a closed stream from being used again.
  if (bytes.owned) std::fclose(bytes.owned);
  bytes = PackedBytes();
  if (file.text.empty()) return;
  ++fromText_;
  // Once the last entry of a text is packed, its ConvertedText and its temporary files are erased.
  if (--texts_[file.text].left == 0) texts_.erase(file.text);
}

bool Packer::packArchive() {
  // Declared before the writer, so that the library has let go of the
  // file before an unfinished one is removed.
  AtomicOutput output(map_);
  if (!output.open()) {
    printMessage(map_, output.problem());
    return false;
  }
  const std::string& header = manifest_.header;
  // The header is written and flushed before the writer opens the same file; create gets
  // header.size() as the offset where the archive begins.
  if (std::fwrite(header.data(), 1, header.size(), output.stream()) != header.size() ||
      std::fflush(output.stream()) != 0) {
    printMessage(map_, systemProblem("cannot write the file", errno));
    return false;
  }
  auto writer = std::make_unique<ArchiveWriter>();
  if (!writer->create(output.temporaryPath(), static_cast<int64_t>(header.size()),
                      manifest_.settings, static_cast<uint32_t>(manifest_.files.size()))) {
    printMessage(map_, writer->problem());
    return false;
  }
  if (!writer->hashTableChange().empty()) {
    warn(map_, writer->hashTableChange() + "; their slots are not kept");
  }
  std::size_t index = 0;
  for (const ManifestFile& file : manifest_.files) {
    const std::string& shown = file.inFolder();
    progress_.show(++index, manifest_.files.size(), shown);
    // Only a warning: the entry is still packed, but without its cipher.
    if (!file.entry.named && (file.entry.flags & kEncipheredFile)) {
      warn(inDir(shown), "a file that no list names is packed without its cipher, whose key "
                         "comes from the name");
    }
    PackedBytes bytes;
    if (!bytesOf(file, &bytes)) return false;
    bool added = writer->add(file.entry, bytes.stream, bytes.size);
    // done runs before added is checked, so the stream is closed and the text count updated on
    // failure as well.
    done(file, bytes);
    if (!added) {
      printMessage(inDir(shown), writer->problem());
      return false;
    }
  }
  if (!writer->finish()) {
    printMessage(map_, writer->problem());
    return false;
  }
  // commit comes only after finish has completed the archive.
  if (!output.commit()) {
    printMessage(map_, output.problem());
    return false;
  }
  return true;
}

bool Packer::packFolder() {
  std::error_code error;
  fs::file_status status = fs::status(map_, error);
  // An existing file is refused; an existing folder that is not empty is replaced only with
  // --force.
  if (fs::exists(status) && !fs::is_directory(status)) {
    printMessage(map_, "it exists and is not a folder");
    return false;
  }
  if (fs::is_directory(status) && !fs::is_empty(map_, error) && !force_) {
    printMessage(map_, "the folder is not empty; give --force to replace it");
    return false;
  }
  // Files go into the WorkFolder and reach map_ only through moveTo, after every entry has
  // succeeded.
  WorkFolder work;
  if (!work.start(map_)) {
    printMessage(map_, work.problem());
    return false;
  }
  std::size_t index = 0;
  std::set<std::string> written;
  for (const ManifestFile& file : manifest_.files) {
    const std::string& shown = file.inFolder();
    progress_.show(++index, manifest_.files.size(), shown);
    // Under its name where that is a path inside the folder, else where it
    // lay in DIR.
    std::string relative = file.entry.named && isInsidePath(folderPath(file.entry.name))
                               ? folderPath(file.entry.name)
                               : file.path;
    // A name twice (in two languages): the second where it lay in DIR.
    if (written.count(relative)) relative = file.path;
    // An empty path, or a DIR path that is also taken, stops the pack instead of overwriting a
    // file.
    if (relative.empty() || !written.insert(relative).second) {
      printMessage(inDir(shown), "another file of the map takes its name in the folder");
      return false;
    }
    std::string path = work.path() + "/" + relative;
    fs::create_directories(fs::path(path).parent_path(), error);
    PackedBytes bytes;
    if (!bytesOf(file, &bytes)) return false;
    FILE* output = std::fopen(path.c_str(), "wb");
    bool good = output != nullptr;
    static char buffer[1 << 16];
    // Copies exactly bytes.size bytes in 64 KiB pieces; any short read or write stops the copy.
    for (uint64_t left = bytes.size; good && left > 0;) {
      std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, left));
      good = std::fread(buffer, 1, want, bytes.stream) == want &&
             std::fwrite(buffer, 1, want, output) == want;
      left -= want;
    }
    // errno is saved before fclose, so the message names the failure of the copy itself.
    int problem = errno;
    // A failing close also fails the file, since buffered data may not have been written.
    if (output && std::fclose(output) != 0) good = false;
    done(file, bytes);
    if (!good) {
      printMessage(map_ + "/" + relative, systemProblem("cannot write the file", problem));
      return false;
    }
  }
  if (!work.moveTo(map_, force_)) {
    printMessage(map_, work.problem());
    return false;
  }
  return true;
}

}  // namespace

int packMap(const std::string& dir, const std::string& map, bool force) {
  // The result is run's exit status: 0 on success, 1 on failure.
  Packer packer(dir, map, force);
  return packer.run();
}
