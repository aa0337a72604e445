#include "tools/w3text/archive_reader.h"

#include <StormLib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "framework/message.h"
#include "tools/w3text/editor_file_names.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/mpq_hashes.h"
#include "tools/w3text/storm_problem.h"

namespace {

constexpr char kAttributes[] = "(attributes)";
constexpr char kSignature[] = "(signature)";
// An import list larger than this is not read for names.
constexpr uint64_t kMaxImportListBytes = 16u << 20;
// StormLib reads a file stored as one unit whole, into memory of the size
// the archive claims for it, and so it reads the archive's (listfile) and
// (attributes); a larger claim is not read. The editors store files in
// sectors, which are read a sector at a time.
constexpr uint64_t kMaxSingleUnitBytes = 64u << 20;
// The trial read of an archive in a child process is stopped after this
// long; a map is read in well under a second.
constexpr unsigned kTrialSeconds = 60;

template <typename T>
bool archiveInfo(HANDLE archive, SFileInfoClass what, T* value) {
  DWORD needed = 0;
  return SFileGetFileInfo(archive, what, value, sizeof *value, &needed);
}

// A list of names in a file of the system's temporary folder, for
// SFileAddListFile; removed with the object.
class TemporaryList {
 public:
  ~TemporaryList() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  bool write(const std::vector<std::string>& names) {
    std::string pattern = (std::filesystem::temp_directory_path() / "w3text-names-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    path_ = pattern;
    FILE* stream = fdopen(fd, "w");
    if (!stream) {
      close(fd);
      return false;
    }
    for (const std::string& name : names) std::fprintf(stream, "%s\r\n", name.c_str());
    return std::fclose(stream) == 0;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether StormLib reads the file through a table of sector offsets in
// front of its data: a compressed file stored in sectors (a patch file has
// more in front).
bool hasSectorTable(uint64_t size, uint32_t flags, uint32_t sectorSize) {
  return (flags & MPQ_FILE_COMPRESS_MASK) != 0 && (flags & MPQ_FILE_SINGLE_UNIT) == 0 &&
         (flags & MPQ_FILE_PATCH_FILE) == 0 && size != 0 && sectorSize != 0;
}

// "is damaged: ..." for a table of sector offsets whose first offset
// (deciphered) is first, or "". The table may say by that offset that it is
// longer than the sectors need (extra words some archives carry); StormLib
// then reads that many bytes into a buffer of whole four-byte offsets, and
// writes past its end when the length is not a multiple of four. It
// refuses a table longer by more than 0x400 bytes by itself.
std::string sectorTableProblem(uint32_t first, uint64_t size, uint32_t flags,
                               uint32_t sectorSize) {
  if (!hasSectorTable(size, flags, sectorSize)) return "";
  uint64_t sectors = (size - 1) / sectorSize + 1;
  uint64_t length = (sectors + 1) * 4 + ((flags & MPQ_FILE_SECTOR_CRC) != 0 ? 4 : 0);
  if (first > length && first <= length + 0x400 && first % 4 != 0) {
    return formatMessage("is damaged: it says it is %u bytes long, not a whole number of "
                         "four-byte offsets",
                         first);
  }
  return "";
}

// Up to count words at offset of file: fewer when the file ends first.
std::vector<uint32_t> readWords(FILE* file, off_t offset, uint32_t count) {
  std::vector<uint32_t> words(count);
  std::size_t got = fseeko(file, offset, SEEK_SET) == 0
                        ? std::fread(words.data(), sizeof(uint32_t), words.size(), file)
                        : 0;
  words.resize(got);
  return words;
}

// The files that StormLib reads while it opens the archive, before w3text
// can look at them.
constexpr const char* kOpeningFiles[] = {"(listfile)", "(attributes)"};

// StormLib takes the sector size of a file's pieces as 512 << shift in 32
// bits, holds a sector in memory and divides by its size: a shift of 23 or
// more makes it 0. The editors use 3 (4096 bytes); 15 gives 16 MB.
constexpr uint16_t kMaxSectorShift = 15;

// The problem of the files that the tables of the header at archive
// (header: its first 32 bytes) list, or "". StormLib reads some of them
// before w3text can look at them: the (listfile) and (attributes) whole
// while it opens the archive, and the first bytes of each file it has no
// name for while it lists them (to guess an extension), which reads a
// file stored in one piece whole. Which files it names is only known once
// it has read the tables (a hash entry out of its place names nothing), so
// every file is checked. A sector table is checked when the file is not
// enciphered or its name is known; StormLib finds the key of another
// enciphered file by the table's exact length, which it reads safely.
std::string storedFilesProblem(FILE* file, off_t archive, const unsigned char* header) {
  uint16_t sectorShift = 0;
  uint32_t hashAt = 0;
  uint32_t blockAt = 0;
  uint32_t hashEntries = 0;
  uint32_t blockEntries = 0;
  std::memcpy(&sectorShift, header + 14, 2);
  std::memcpy(&hashAt, header + 16, 4);
  std::memcpy(&blockAt, header + 20, 4);
  std::memcpy(&hashEntries, header + 24, 4);
  std::memcpy(&blockEntries, header + 28, 4);
  const uint32_t sectorSize = 512u << sectorShift;
  std::vector<uint32_t> hashes = readWords(file, archive + hashAt, hashEntries * 4);
  std::vector<uint32_t> blocks = readWords(file, archive + blockAt, blockEntries * 4);
  decipherMpqWords(hashes, kHashTableKey);
  decipherMpqWords(blocks, mpqHash("(block table)", MpqHash::kFileKey));
  const std::size_t blockCount = blocks.size() / 4;

  std::vector<std::string> names(kOpeningFiles, kOpeningFiles + std::size(kOpeningFiles));
  for (const std::string& name : editorFileNames()) names.push_back(name);
  std::vector<const std::string*> blockNames(blockCount, nullptr);
  for (const std::string& name : names) {
    const uint32_t nameA = mpqHash(name, MpqHash::kNameA);
    const uint32_t nameB = mpqHash(name, MpqHash::kNameB);
    for (std::size_t slot = 0; slot + 4 <= hashes.size(); slot += 4) {
      if (hashes[slot] == nameA && hashes[slot + 1] == nameB && hashes[slot + 3] < blockCount) {
        blockNames[hashes[slot + 3]] = &name;
      }
    }
  }

  for (std::size_t block = 0; block < blockCount; ++block) {
    const uint32_t* entry = &blocks[block * 4];  // offset, stored size, size, flags
    if ((entry[3] & MPQ_FILE_EXISTS) == 0) continue;
    const std::string* name = blockNames[block];
    // "its (listfile)", "file 3 of its block table"
    const std::string which = name ? "its " + *name
                                   : formatMessage("file %zu of its block table", block);
    bool opening = name && std::find(std::begin(kOpeningFiles), std::end(kOpeningFiles),
                                     *name) != std::end(kOpeningFiles);
    if ((opening || (entry[3] & MPQ_FILE_SINGLE_UNIT) != 0) && entry[2] > kMaxSingleUnitBytes) {
      return formatMessage("the archive claims %u bytes for %s: more than the %llu bytes a map "
                           "file is read with",
                           entry[2], which.c_str(),
                           static_cast<unsigned long long>(kMaxSingleUnitBytes));
    }
    if (!hasSectorTable(entry[2], entry[3], sectorSize)) continue;
    if ((entry[3] & MPQ_FILE_ENCRYPTED) != 0 && !name) continue;
    std::vector<uint32_t> first = readWords(file, archive + entry[0], 1);
    if (first.empty()) continue;
    if ((entry[3] & MPQ_FILE_ENCRYPTED) != 0) {
      // The key of the name without its folders.
      std::size_t slash = name->rfind('\\');
      uint32_t key = mpqHash(slash == std::string::npos ? *name : name->substr(slash + 1),
                             MpqHash::kFileKey);
      if ((entry[3] & MPQ_FILE_FIX_KEY) != 0) key = (key + entry[0]) ^ entry[2];
      decipherMpqWords(first, key - 1);
    }
    std::string problem = sectorTableProblem(first[0], entry[2], entry[3], sectorSize);
    if (!problem.empty()) {
      return "the sector table of " +
             (name ? "the archive's " + *name
                   : formatMessage("file %zu of the archive's block table", block)) +
             " " + problem;
    }
  }
  return "";
}

// What the first archive header in the file (where StormLib finds it: at
// a multiple of 512 bytes, or where a user data header points) claims that
// StormLib cannot open safely: sectors larger than kMaxSectorShift
// allows, more table entries than kMaxTableEntries, or a file it reads
// while opening or listing that it cannot read safely; "" when nothing.
std::string headerProblem(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "";
  std::string problem;
  unsigned char header[32];
  for (off_t at = 0; fseeko(file, at, SEEK_SET) == 0 &&
                     std::fread(header, 1, sizeof header, file) == sizeof header;
       at += 512) {
    if (std::memcmp(header, "MPQ\x1b", 4) == 0) {
      uint32_t headerOffset = 0;
      std::memcpy(&headerOffset, header + 8, 4);
      if (fseeko(file, at + headerOffset, SEEK_SET) != 0 ||
          std::fread(header, 1, sizeof header, file) != sizeof header) {
        break;
      }
    }
    if (std::memcmp(header, "MPQ\x1a", 4) != 0) continue;
    uint16_t sectorShift = 0;
    std::memcpy(&sectorShift, header + 14, 2);
    if (sectorShift > kMaxSectorShift) {
      problem = formatMessage("the archive's header gives sectors of 512 << %u bytes, more than "
                              "the 512 << %u a map is read with",
                              sectorShift, kMaxSectorShift);
      break;
    }
    uint32_t hashEntries = 0;
    uint32_t blockEntries = 0;
    std::memcpy(&hashEntries, header + 24, 4);
    std::memcpy(&blockEntries, header + 28, 4);
    if (hashEntries > kMaxTableEntries || blockEntries > kMaxTableEntries) {
      bool hash = hashEntries > kMaxTableEntries;
      problem = formatMessage("the archive's %s table claims %u entries, more than the %u a map "
                              "holds",
                              hash ? "hash" : "block", hash ? hashEntries : blockEntries,
                              kMaxTableEntries);
    } else {
      off_t archive = ftello(file) - static_cast<off_t>(sizeof header);
      problem = storedFilesProblem(file, archive, header);
    }
    break;
  }
  std::fclose(file);
  return problem;
}

}  // namespace

ArchiveReader::~ArchiveReader() {
  if (archive_) SFileCloseArchive(archive_);
}

bool ArchiveReader::open(const std::string& path) {
  return trialReadSurvives(path) && openHere(path);
}

bool ArchiveReader::trialReadSurvives(const std::string& path) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return true;  // no trial; the reading goes on unguarded
  if (child == 0) {
    // _exit: nothing of the parent's (buffered output) is flushed twice.
    // The library's own report of what stopped it is not the user's.
    alarm(kTrialSeconds);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(0);
    ArchiveReader trial;
    FILE* sink = std::fopen("/dev/null", "wb");
    if (sink && trial.openHere(path)) {
      for (const ArchiveFile& file : trial.files()) trial.extract(file, sink);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return true;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    problem_ = formatMessage(
        "reading the archive took longer than %u seconds, where a map takes "
        "well under one; it is damaged or no map",
        kTrialSeconds);
    return false;
  }
  if (WIFSIGNALED(status)) {
    problem_ = formatMessage(
        "the archive is damaged: reading it stopped the archive library (signal %d)",
        WTERMSIG(status));
    return false;
  }
  return true;
}

bool ArchiveReader::openHere(const std::string& path) {
  problem_ = headerProblem(path);
  if (!problem_.empty()) return false;
  if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive_)) {
    archive_ = nullptr;
    problem_ = stormProblem("cannot open the archive");
    return false;
  }
  path_ = path;
  if (!readPrefix(path)) return false;
  DWORD size = 0;
  if (!archiveInfo(archive_, SFileMpqHashTableSize, &size) ||
      !archiveInfo(archive_, SFileMpqSectorSize, &sectorSize_)) {
    problem_ = stormProblem("cannot read the archive's tables");
    return false;
  }
  hashTableSize_ = size;
  return learnNames();
}

bool ArchiveReader::readPrefix(const std::string& path) {
  ULONGLONG offset = 0;
  DWORD archiveSize = 0;
  if (!archiveInfo(archive_, SFileMpqHeaderOffset, &offset) ||
      !archiveInfo(archive_, SFileMpqArchiveSize, &archiveSize)) {
    problem_ = stormProblem("cannot read the archive's header");
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  struct stat info;
  if (!file || fstat(fileno(file), &info) != 0) {
    problem_ = systemProblem("cannot read the file", errno);
    if (file) std::fclose(file);
    return false;
  }
  prefix_.assign(offset, '\0');
  bool read = std::fread(prefix_.data(), 1, prefix_.size(), file) == prefix_.size();
  std::fclose(file);
  if (!read) {
    problem_ = "cannot read the map header in front of the archive";
    return false;
  }
  trailingBytes_ = std::max<int64_t>(
      0, static_cast<int64_t>(info.st_size) - static_cast<int64_t>(offset + archiveSize));
  return true;
}

bool ArchiveReader::learnNames() {
  std::vector<std::string> names = editorFileNames();
  HANDLE imports = nullptr;
  if (SFileOpenFileEx(archive_, "war3map.imp", SFILE_OPEN_FROM_MPQ, &imports)) {
    DWORD size = SFileGetFileSize(imports, nullptr);
    if (size != SFILE_INVALID_SIZE && size <= kMaxImportListBytes) {
      std::string bytes(size, '\0');
      DWORD got = 0;
      SFileReadFile(imports, bytes.data(), size, &got, nullptr);
      bytes.resize(got);
      for (std::string& name : importedFileNames(bytes)) names.push_back(std::move(name));
    }
    SFileCloseFile(imports);
  }
  {
    // Gone as soon as the library has read it: a trial read stopped later
    // (a fault, its alarm) leaves no file behind.
    TemporaryList list;
    // Without the extra names only the archive's own list names its files.
    if (list.write(names)) SFileAddListFile(archive_, list.path().c_str());
  }

  DWORD needed = 0;
  SFileGetFileInfo(archive_, SFileMpqHashTable, nullptr, 0, &needed);
  std::vector<TMPQHash> table(needed / sizeof(TMPQHash));
  if (table.empty() ||
      !SFileGetFileInfo(archive_, SFileMpqHashTable, table.data(), needed, &needed)) {
    problem_ = stormProblem("cannot read the archive's hash table");
    return false;
  }
  for (uint32_t slot = 0; slot < table.size(); ++slot) {
    if (table[slot].dwBlockIndex == HASH_ENTRY_DELETED) deletedSlots_.push_back(slot);
  }

  SFILE_FIND_DATA found;
  HANDLE search = SFileFindFirstFile(archive_, "*", &found, nullptr);
  bool more = search != nullptr;
  while (more) {
    ArchiveFile file;
    file.name = found.cFileName;
    file.slot = found.dwHashIndex;
    file.block = found.dwBlockIndex;
    file.flags = found.dwFileFlags;
    file.size = found.dwFileSize;
    file.locale = static_cast<uint16_t>(found.lcLocale);
    file.time = static_cast<uint64_t>(found.dwFileTimeHi) << 32 | found.dwFileTimeLo;
    if (file.slot < table.size()) {
      file.nameA = table[file.slot].dwName1;
      file.nameB = table[file.slot].dwName2;
    }
    // A name StormLib made up does not hash to the entry's check words.
    file.named = mpqHash(file.name, MpqHash::kNameA) == file.nameA &&
                 mpqHash(file.name, MpqHash::kNameB) == file.nameB;
    if (file.named && file.name == kAttributes) {
      uint32_t mask = SFileGetAttributes(archive_);
      attributes_ = AttributesFile{file.slot, file.flags, mask == SFILE_INVALID_ATTRIBUTES ? 0 : mask};
    } else if (file.named && file.name == kSignature) {
      hasSignature_ = true;
    } else {
      files_.push_back(std::move(file));
    }
    more = SFileFindNextFile(search, &found);
  }
  if (search) SFileFindClose(search);
  std::sort(files_.begin(), files_.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
    return a.block != b.block ? a.block < b.block : a.slot < b.slot;
  });
  return true;
}

bool ArchiveReader::extract(const ArchiveFile& file, FILE* output) {
  SFileSetLocale(file.locale);
  HANDLE handle = nullptr;
  if (!SFileOpenFileEx(archive_, file.name.c_str(), SFILE_OPEN_FROM_MPQ, &handle)) {
    problem_ = stormProblem("cannot open the file in the archive");
    return false;
  }
  if ((file.flags & MPQ_FILE_SINGLE_UNIT) != 0 && file.size > kMaxSingleUnitBytes) {
    problem_ = formatMessage(
        "the archive claims %llu bytes for the file, stored in one piece: more than the "
        "%llu bytes a map file is read with",
        static_cast<unsigned long long>(file.size),
        static_cast<unsigned long long>(kMaxSingleUnitBytes));
    SFileCloseFile(handle);
    SFileSetLocale(0);
    return false;
  }
  if (!sectorTableReadable(handle, file)) {
    SFileCloseFile(handle);
    SFileSetLocale(0);
    return false;
  }
  static char buffer[1 << 16];
  uint64_t copied = 0;
  bool good = true;
  while (good && copied < file.size) {
    DWORD want = static_cast<DWORD>(std::min<uint64_t>(sizeof buffer, file.size - copied));
    DWORD got = 0;
    if (!SFileReadFile(handle, buffer, want, &got, nullptr) || got != want) {
      problem_ = stormProblem("cannot read the file from the archive");
      good = false;
    } else if (std::fwrite(buffer, 1, got, output) != got) {
      problem_ = systemProblem("cannot write the file", errno);
      good = false;
    }
    copied += got;
  }
  SFileCloseFile(handle);
  SFileSetLocale(0);
  return good;
}

bool ArchiveReader::sectorTableReadable(void* handle, const ArchiveFile& file) {
  if (!hasSectorTable(file.size, file.flags, sectorSize_)) return true;
  ULONGLONG offset = 0;
  DWORD key = 0;
  DWORD needed = 0;
  if (!SFileGetFileInfo(handle, SFileInfoByteOffset, &offset, sizeof offset, &needed) ||
      !SFileGetFileInfo(handle, SFileInfoEncryptionKey, &key, sizeof key, &needed)) {
    return true;
  }
  // Without a key StormLib finds one that makes the first offset exactly
  // the table's length, which it reads safely.
  if ((file.flags & MPQ_FILE_ENCRYPTED) != 0 && key == 0) return true;
  FILE* archive = std::fopen(path_.c_str(), "rb");
  if (!archive) return true;  // StormLib tells what it cannot read
  std::vector<uint32_t> first = readWords(archive, static_cast<off_t>(prefix_.size() + offset), 1);
  std::fclose(archive);
  if (first.empty()) return true;
  if ((file.flags & MPQ_FILE_ENCRYPTED) != 0) decipherMpqWords(first, key - 1);
  problem_ = sectorTableProblem(first[0], file.size, file.flags, sectorSize_);
  if (problem_.empty()) return true;
  problem_ = "the file's sector table " + problem_;
  return false;
}
