// A map archive read through StormLib: the bytes in front of it (the map
// header), the settings its rebuild needs, and its files, each of which can
// be copied out without holding it whole.
#ifndef TOOLS_W3TEXT_ARCHIVE_READER_H_
#define TOOLS_W3TEXT_ARCHIVE_READER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The most entries of a hash or block table that an archive is read with:
// StormLib allocates the tables at the sizes the header claims before it
// reads them, and no map holds more files.
constexpr uint32_t kMaxTableEntries = 1u << 20;

// The flag of the block table for a file stored enciphered.
constexpr uint32_t kEncipheredFile = 0x00010000;

struct ArchiveFile {
  // The name in the archive ("war3mapImported\Footman.mdx"), or, when no
  // list knows it, StormLib's numbered name for it ("File00000012.mdx").
  std::string name;
  bool named = true;
  uint32_t slot = 0;   // the entry of the hash table that finds it
  uint32_t block = 0;  // its index in the block table: the archive's order
  uint32_t nameA = 0;  // the check words of its hash entry
  uint32_t nameB = 0;
  uint16_t locale = 0;
  uint32_t flags = 0;  // as the block table gives them (compressed, enciphered...)
  uint64_t time = 0;   // the file time that (attributes) records, or 0
  uint64_t size = 0;
};

// The archive's own file of checksums and times of the other files.
struct AttributesFile {
  uint32_t slot = 0;
  uint32_t flags = 0;  // of the file itself
  uint32_t mask = 0;   // what it holds: 1 checksums, 2 times, 4 digests, 8 patch bits
};

class ArchiveReader {
 public:
  ArchiveReader() = default;
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Opens the archive read-only and learns its files' names. The whole
  // archive is first read once in a child process, since StormLib ends the
  // process (an assertion, a fault) on some damaged archives: an archive
  // that stops that process, or keeps it reading for over a minute, is
  // refused here with a message. False, with problem() set, also when it is
  // not an archive StormLib reads, or when its header claims what the
  // library cannot open safely: sectors of more than 16 MB, tables of more
  // than kMaxTableEntries (which it would allocate before reading them), or
  // a stored file that it would read unsafely while opening or listing the
  // archive. Every stored file is checked: one it would read whole (stored
  // in one piece, or the (listfile) and (attributes), which it reads while
  // opening) may claim no more than 64 MB, and no file may have a damaged
  // sector table.
  bool open(const std::string& path);

  // The bytes in front of the archive: the 512-byte map header.
  const std::string& prefix() const { return prefix_; }
  // Bytes after the archive's end (a signature); they are not read.
  int64_t trailingBytes() const { return trailingBytes_; }
  uint32_t hashTableSize() const { return hashTableSize_; }
  uint32_t sectorSize() const { return sectorSize_; }
  const std::vector<uint32_t>& deletedSlots() const { return deletedSlots_; }
  const std::optional<AttributesFile>& attributes() const { return attributes_; }
  bool hasSignature() const { return hasSignature_; }

  // In block order; (listfile) among them, but not (attributes), which the
  // library writes anew when the map is packed (attributes() keeps its
  // settings), nor (signature), which a packed map does not keep: unpack
  // says so (hasSignature()).
  const std::vector<ArchiveFile>& files() const { return files_; }

  // Copies the file's bytes to output; false, with problem() set, when
  // they cannot be read or written, when the archive claims more than
  // 64 MB for a file stored in one piece (which StormLib would hold whole),
  // or when the file's sector table is one that StormLib cannot read safely
  // (see sectorTableReadable).
  bool extract(const ArchiveFile& file, FILE* output);

  const std::string& problem() const { return problem_; }

 private:
  // open() without the trial read in a child process.
  bool openHere(const std::string& path);
  // Reads the whole archive once in a child process; false, with problem()
  // set, when that process does not end normally.
  bool trialReadSurvives(const std::string& path);
  bool readPrefix(const std::string& path);
  bool learnNames();
  // False, with problem() set, when the table of sector offsets in front of
  // the open file's data says it is longer than its sectors need by a length
  // that is not a whole number of four-byte offsets: StormLib then reads
  // that many bytes into a buffer of whole offsets and writes past its end.
  bool sectorTableReadable(void* handle, const ArchiveFile& file);

  void* archive_ = nullptr;
  std::string path_;
  std::string prefix_;
  int64_t trailingBytes_ = 0;
  uint32_t hashTableSize_ = 0;
  uint32_t sectorSize_ = 0;
  std::vector<uint32_t> deletedSlots_;
  std::optional<AttributesFile> attributes_;
  bool hasSignature_ = false;
  std::vector<ArchiveFile> files_;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_ARCHIVE_READER_H_
