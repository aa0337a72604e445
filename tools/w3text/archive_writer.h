// A map archive built through StormLib behind the map header already in its
// file, with the settings and, file by file, the names, flags, times and
// hash slots that the original archive had.
//
// The archive library writes the (attributes) file itself. It refuses to
// take a (listfile) from the caller, and would write a listfile of its own
// with every name it was given, so the archive is made without one, and the
// map's own (listfile) is added under a stand-in name whose last part is
// "(listfile)" (the key of an enciphered file comes from that part alone).
// Files whose names are unknown are added under stand-in names too. When
// the library is done, finish() rewrites the hash table: each file gets
// the check words of its real name (or those the original recorded) and
// the slot it had (archive_hash_table.h), and the stand-in names are gone.
#ifndef TOOLS_W3TEXT_ARCHIVE_WRITER_H_
#define TOOLS_W3TEXT_ARCHIVE_WRITER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/w3text/archive_reader.h"

struct ArchiveSettings {
  uint32_t hashTableSize = 0;  // the original's; grown when too small
  uint32_t sectorSize = 4096;
  std::optional<AttributesFile> attributes;
  std::vector<uint32_t> deletedSlots;
};

struct AddedFile {
  std::string name;  // the name in the archive, when named
  bool named = true;
  uint32_t nameA = 0;  // the check words of a file whose name is unknown
  uint32_t nameB = 0;
  std::optional<uint32_t> slot;  // the slot it had in the original archive
  uint16_t locale = 0;
  uint32_t flags = 0;
  uint64_t time = 0;
};

class ArchiveWriter {
 public:
  ArchiveWriter() = default;
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Starts the archive in the file at path, which holds the map header
  // (mpqOffset bytes, a multiple of 512) and nothing else; fileCount files
  // will be added. False, with problem() set, on failure.
  bool create(const std::string& path, int64_t mpqOffset, const ArchiveSettings& settings,
              uint32_t fileCount);

  // Adds file with the size bytes of data (read from its position). A
  // nameless file loses its encipherment: its key comes from the name.
  bool add(const AddedFile& file, FILE* data, uint64_t size);

  // Closes the archive and gives its hash table its final form.
  bool finish();

  // Why the hash table is not of the settings' size, so that the original
  // slots are not kept; "" when it is.
  const std::string& hashTableChange() const { return tableChange_; }
  const std::string& problem() const { return problem_; }

 private:
  struct Placed {
    AddedFile file;
    std::string addedAs;  // the name given to the library
  };

  void* archive_ = nullptr;
  std::string path_;
  int64_t mpqOffset_ = 0;
  ArchiveSettings settings_;
  uint32_t tableSize_ = 0;
  std::string tableChange_;
  std::vector<Placed> placed_;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_ARCHIVE_WRITER_H_
