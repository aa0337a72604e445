// An output file that appears under its name complete or not at all.
//
// The bytes go to a temporary file in the output's own folder (so that the
// rename is atomic: same file system), ".<name>.w3text-XXXXXX"; commit()
// renames it over the output once everything reached the disk. Until then
// an earlier file of that name stays as it was, and a failed or abandoned
// output leaves neither a part-written file under the name nor the
// temporary file.
#ifndef TOOLS_W3TEXT_ATOMIC_OUTPUT_H_
#define TOOLS_W3TEXT_ATOMIC_OUTPUT_H_

#include <cstdio>
#include <string>

class AtomicOutput {
 public:
  explicit AtomicOutput(std::string path) : path_(std::move(path)) {}
  // Removes the temporary file unless committed.
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Creates the temporary file, opened "w+". False, with problem() set,
  // when it cannot be created.
  bool open();
  FILE* stream() const { return stream_; }

  // True when a write to stream() failed (a full disk, a size limit); the
  // conversion then failed because of the output, and problem() says why.
  bool writeFailed();

  // Flushes, syncs and closes the temporary file and renames it to the
  // output's path. False, with problem() set and the temporary file
  // removed, when any step fails.
  bool commit();

  const std::string& path() const { return path_; }
  // The temporary file's name while it is open, for a library that opens
  // the file itself (StormLib, for an archive).
  const std::string& temporaryPath() const { return temporaryPath_; }
  const std::string& problem() const { return problem_; }

 private:
  void discard();

  std::string path_;
  std::string temporaryPath_;
  FILE* stream_ = nullptr;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_ATOMIC_OUTPUT_H_
