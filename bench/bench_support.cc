/*
 * Runs benchmark programs as child processes and measures them, makes scratch folders, and
 * generates repeatable doodads files. runMeasured forks, can silence the child's standard output,
 * execs the program, and collects wall time from a steady clock plus processor time and peak
 * memory from wait4. generate emits a doodads file through a write callback. generatedDoodads
 * collects those bytes in a string, while writeGeneratedDoodads streams them to a file without
 * ever holding it whole. Both give the same bytes for the same options, because the pseudo-random
 * sequence always starts from the same seed.
 */
#include "bench/bench_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "framework/binary_file.h"

Measure runMeasured(const std::vector<std::string>& args, bool quiet) {
  Measure m;
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(stdout);
  // The clock starts before fork, so the wall time includes creating the process and exec.
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  // When fork fails, the default Measure comes back with ok false.
  if (child < 0) return m;
  if (child == 0) {
    // In the child, a failed redirect exits with 127 just as a failed exec does, so the parent
    // sees a failure either way.
    if (quiet && !std::freopen("/dev/null", "w", stdout)) _exit(127);
    std::vector<char*> argv;
    // execv takes non-const char pointers; the strings of args stay unchanged until exec replaces
    // the process.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv returns only on failure; _exit then ends the child without running the parent's exit
    // handlers or flushing its copied stdio buffers.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage;
  std::memset(&usage, 0, sizeof usage);
  // wait4 reaps the child and fills usage with that child's resources alone.
  if (wait4(child, &status, 0, &usage) != child) return m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // User and system time are summed; for example 1 s 500000 µs of user time and 0 s 250000 µs of
  // system time give 1.75 s.
  m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.peakKiB = usage.ru_maxrss;  // kibibytes on Linux
  // Only a normal exit with status 0 counts; a child killed by a signal is reported with status
  // -1.
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!m.ok) {
    std::fprintf(stderr, "%s failed with status %d\n", args[0].c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return m;
}

std::string makeScratchFolder(const char* name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  // mkdtemp rewrites the trailing six X characters in place, so the pattern is copied into a
  // mutable, null-terminated buffer.
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (!mkdtemp(path.data())) {
    std::perror("mkdtemp");
    return "";
  }
  return path.data();
}

namespace {

// Hands the file's bytes to write a few at a time.
void generate(const GeneratedDoodadsOptions& options, const std::function<void(const void*, std::size_t)>& write) {
  // Tree types cycle through these six identifiers; with skins, the same identifier is written
  // again as the skin.
  static const char* const kKinds[] = {"LTlt", "ATtr", "BTtw", "ZTtw", "LTbr", "NTtc"};
  auto i32 = [&](int32_t value) {
    unsigned char bytes[4];
    encodeInt32(value, bytes);
    write(bytes, 4);
  };
  auto f32 = [&](float value) {
    int32_t bits;
    // A real is written as its 32-bit pattern, copied with memcpy rather than reinterpreted
    // through a pointer.
    std::memcpy(&bits, &value, 4);
    i32(bits);
  };
  auto u8 = [&](int value) {
    unsigned char byte = static_cast<unsigned char>(value);
    write(&byte, 1);
  };
  // Header: magic, version 8, subversion 11, then the count of trees.
  write("W3do", 4);
  i32(8);
  i32(11);
  i32(options.trees);
  uint32_t seed = 12345;
  auto next = [&seed] {
    // Linear congruential step; shifting by 8 leaves a value from 0 to 2^24-1, so the result is
    // never negative and every modulo below stays in range.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>(seed >> 8);
  };
  for (int32_t i = 0; i < options.trees; ++i) {
    write(kKinds[i % 6], 4);
    i32(i % 4);
    // Coordinates are in sixty-fourths: next() % 524288 - 262144, divided by 64, lies from -4096
    // up to 4095.984375.
    f32(static_cast<float>(next() % (8192 * 64) - 4096 * 64) / 64.0f);  // loc x
    f32(static_cast<float>(next() % (8192 * 64) - 4096 * 64) / 64.0f);  // loc y
    f32(static_cast<float>(next() % (512 * 64)) / 64.0f);               // loc z
    if (options.plainReals) {
      // Plain angles run from 0 to 401/64 in steps of 1/64, which six decimals print exactly.
      f32(static_cast<float>(next() % 402) / 64.0f);  // angle
    } else {
      f32(static_cast<float>(next() % 6283186) / 1e6f);
    }
    // Plain scales run from 48/64 = 0.75 to 95/64; otherwise from 0.8 to 1.199999 in millionths.
    float scale = options.plainReals ? static_cast<float>(48 + next() % 48) / 64.0f
                                  : 0.8f + static_cast<float>(next() % 400000) / 1e6f;
    f32(scale);
    f32(scale);
    f32(scale);
    if (options.skins) write(kKinds[i % 6], 4);
    // Flags 2, life 100, table -1, zero item sets, then the tree's index as its creation number.
    u8(2);
    u8(100);
    i32(-1);
    i32(0);
    i32(i);
  }
  // Special doodads part: version 0, then the count.
  i32(0);
  i32(options.others);
  for (int32_t i = 0; i < options.others; ++i) {
    write("D000", 4);
    i32(0);
    // Special doodad positions are whole tiles from -4096 to 4095.
    i32(next() % 8192 - 4096);
    i32(next() % 8192 - 4096);
  }
}

}  // namespace

std::string generatedDoodads(const GeneratedDoodadsOptions& options) {
  std::string bytes;
  generate(options, [&](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  });
  return bytes;
}

bool writeGeneratedDoodads(const std::string& path, const GeneratedDoodadsOptions& options) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool good = true;
  generate(options, [&](const void* data, std::size_t size) {
    good = good && std::fwrite(data, 1, size, file) == size;
  });
  return std::fclose(file) == 0 && good;
}
