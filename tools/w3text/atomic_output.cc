/*
 * Writes an output through a temporary file in the output's folder. open() makes that file with
 * mkstemp and gives it the mode the output should have, callers write through stream(), and
 * commit() flushes, syncs, closes and renames it over the output. Any failure records a message in
 * problem_ and calls discard(), which closes the stream and unlinks the temporary file. The
 * destructor also calls discard(), so an output that is never committed leaves nothing behind.
 */
#include "tools/w3text/atomic_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"

namespace {

// The permissions a new file gets from fopen: those of the file it
// replaces, or 0666 less the umask.
mode_t outputMode(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The umask can only be read by setting it, so it is set to 0 and then put back at once; for
  // example, a mask of 022 gives 0666 & ~022 = 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicOutput::~AtomicOutput() { discard(); }

bool AtomicOutput::open() {
  std::string pattern = besideFile(path_, "." + baseName(path_) + ".w3text-XXXXXX");
  // mkstemp rewrites the XXXXXX in place, so the pattern is copied into a writable, NUL-terminated
  // buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    problem_ = systemProblem("cannot create a file in its folder", errno);
    return false;
  }
  temporaryPath_ = name.data();
  if (fchmod(fd, outputMode(path_)) != 0 || !(stream_ = fdopen(fd, "w+"))) {
    problem_ = systemProblem("cannot create a file in its folder", errno);
    // Once fdopen succeeds, the stream owns fd and discard()'s fclose closes it; only a failed
    // fdopen leaves fd to close here.
    if (!stream_) close(fd);
    discard();
    return false;
  }
  return true;
}

bool AtomicOutput::writeFailed() {
  if (!stream_ || !std::ferror(stream_)) return false;
  // errno still holds the write's error: nothing since has failed.
  problem_ = systemProblem("cannot write the file", errno);
  return true;
}

bool AtomicOutput::commit() {
  if (!stream_) return false;
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
    problem_ = systemProblem("cannot write the file", errno);
  } else if (fsync(fileno(stream_)) != 0) {
    problem_ = systemProblem("cannot write the file", errno);
  }
  // The stream is closed even after a failure, and the first problem found is the one kept.
  int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (problem_.empty() && closed != 0) problem_ = systemProblem("cannot write the file", errno);
  if (problem_.empty() && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    problem_ = systemProblem("cannot put the file in place", errno);
  }
  if (!problem_.empty()) {
    discard();
    return false;
  }
  // Cleared so that the destructor's discard() does not unlink the file, which is now under the
  // output's name.
  temporaryPath_.clear();
  return true;
}

void AtomicOutput::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}
