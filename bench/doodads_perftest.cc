// Speed and memory of doodads2txt and txt2doodads, and of w3text's totext
// and tobin beside them, on a large file.
//
//   doodads_perftest [bin-dir [trees]]
//
// Builds a version-8 war3map.doo of 1,000,000 trees (about 50 MB) in a
// fresh temporary folder, runs doodads2txt and then txt2doodads on it as
// processes of their own, prints the wall time and peak resident memory of
// each (and its processor time, which tells more on a busy machine), checks
// that the file came back byte for byte and removes the folder.
//
// Then w3text totext and tobin on the same file, each run as often as the
// classic programs (five times, the fastest run counting for both, so that
// a busy machine does not decide): each must take at most 1.2 times the
// processor time of its classic counterpart and stay under 16 MB. A second
// file whose angles and scales are arbitrary reals, which six decimals do
// not hold (as in maps saved by the editor), is converted too, for the
// figures; only w3text brings it back byte for byte.
// The programs are taken from bin-dir, by default the build's bin folder.
//
// Exit status: 0 when the round trips are exact and every target is met, 2
// when they are exact but a target is missed, 1 otherwise.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/binary_file.h"

#ifndef W3TEXT_BIN_DIR
#define W3TEXT_BIN_DIR "bin"
#endif

namespace {

constexpr double kDoodadsToTextSeconds = 0.5;
constexpr double kTextToDoodadsSeconds = 1.0;
constexpr long kPeakMemoryKiB = 16 * 1024;
// w3text against the classic program doing the same conversion.
constexpr double kW3textRatio = 1.2;
// Each program runs this many times; the fastest run counts.
constexpr int kRuns = 5;

class FileWriter {
 public:
  explicit FileWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~FileWriter() {
    if (file_) std::fclose(file_);
  }
  bool ok() const { return file_ != nullptr && !failed_; }
  void i32(int32_t value) {
    unsigned char bytes[4];
    encodeInt32(value, bytes);
    raw(bytes, 4);
  }
  void f32(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    i32(bits);
  }
  void u8(int value) {
    unsigned char byte = static_cast<unsigned char>(value);
    raw(&byte, 1);
  }
  void raw(const void* data, std::size_t size) {
    if (!file_ || std::fwrite(data, 1, size, file_) != size) failed_ = true;
  }
  bool close() {
    bool good = ok() && std::fclose(file_) == 0;
    file_ = nullptr;
    return good;
  }

 private:
  FILE* file_;
  bool failed_ = false;
};

// A version-8 doodads file. Plain: its reals are multiples of 1/64, which six
// decimals render exactly, so the classic round trip too must give the same
// bytes. Otherwise the angles and scales are arbitrary reals.
bool writeDoodads(const std::string& path, int32_t trees, int32_t others, bool plain) {
  static const char* const kKinds[] = {"LTlt", "ATtr", "BTtw", "ZTtw", "LTbr", "NTtc"};
  FileWriter out(path);
  out.raw("W3do", 4);
  out.i32(8);
  out.i32(11);
  out.i32(trees);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>(seed >> 8);
  };
  for (int32_t i = 0; i < trees; ++i) {
    out.raw(kKinds[i % 6], 4);
    out.i32(i % 4);
    out.f32(static_cast<float>(next() % (8192 * 64) - 4096 * 64) / 64.0f);  // loc x
    out.f32(static_cast<float>(next() % (8192 * 64) - 4096 * 64) / 64.0f);  // loc y
    out.f32(static_cast<float>(next() % (512 * 64)) / 64.0f);               // loc z
    if (plain) {
      out.f32(static_cast<float>(next() % 402) / 64.0f);  // ang
    } else {
      out.f32(static_cast<float>(next() % 6283186) / 1e6f);
    }
    float scale = plain ? static_cast<float>(48 + next() % 48) / 64.0f
                        : 0.8f + static_cast<float>(next() % 400000) / 1e6f;
    out.f32(scale);
    out.f32(scale);
    out.f32(scale);
    out.u8(2);
    out.u8(100);
    out.i32(-1);
    out.i32(0);
    out.i32(i);
  }
  out.i32(0);
  out.i32(others);
  for (int32_t i = 0; i < others; ++i) {
    out.raw("D000", 4);
    out.i32(0);
    out.i32(next() % 8192 - 4096);
    out.i32(next() % 8192 - 4096);
  }
  return out.close();
}

struct Measure {
  bool ok = false;
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time of the process
  long peakKiB = 0;
};

// Runs the command line args (the program first) and measures the whole
// process.
Measure runOnce(const std::vector<std::string>& args) {
  Measure m;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string& program = args[0];
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) return m;
  if (child == 0) {
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage;
  std::memset(&usage, 0, sizeof usage);
  if (wait4(child, &status, 0, &usage) != child) return m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.peakKiB = usage.ru_maxrss;  // kibibytes on Linux
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!m.ok) {
    std::fprintf(stderr, "%s failed with status %d\n", program.c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return m;
}

// The fastest of kRuns runs; its peak memory the largest of them.
Measure run(const std::vector<std::string>& args) {
  Measure best;
  for (int i = 0; i < kRuns; ++i) {
    Measure m = runOnce(args);
    if (!m.ok) return m;
    if (i == 0 || m.cpuSeconds < best.cpuSeconds) {
      long peak = std::max(best.peakKiB, m.peakKiB);
      best = m;
      best.peakKiB = peak;
    } else {
      best.peakKiB = std::max(best.peakKiB, m.peakKiB);
    }
  }
  return best;
}

// Compares two files block by block, never holding either whole.
bool sameFiles(const std::string& a, const std::string& b) {
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa && fb;
  static char blockA[1 << 16];
  static char blockB[1 << 16];
  while (same) {
    std::size_t na = std::fread(blockA, 1, sizeof blockA, fa);
    std::size_t nb = std::fread(blockB, 1, sizeof blockB, fb);
    if (na != nb || std::memcmp(blockA, blockB, na) != 0) same = false;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// w3text against its classic counterpart: processor time within the ratio,
// memory under the cap.
void compare(const char* name, const Measure& m, const Measure& classic, bool* met) {
  double ratio = classic.cpuSeconds > 0 ? m.cpuSeconds / classic.cpuSeconds : 0;
  bool fast = ratio <= kW3textRatio;
  bool small = m.peakKiB < kPeakMemoryKiB;
  std::printf(
      "%-14s wall %6.3f s  cpu %6.3f s = %.2f x the classic (target <= %.1f: %s)  peak %6ld KiB "
      "(target < %ld KiB: %s)\n",
      name, m.seconds, m.cpuSeconds, ratio, kW3textRatio, fast ? "met" : "MISSED", m.peakKiB,
      kPeakMemoryKiB, small ? "met" : "MISSED");
  if (!fast || !small) *met = false;
}

void report(const char* name, const Measure& m, double targetSeconds, bool* met) {
  bool fast = m.seconds < targetSeconds;
  bool small = m.peakKiB < kPeakMemoryKiB;
  std::printf(
      "%-14s wall %6.3f s (target < %.1f s: %s)  cpu %6.3f s  peak %6ld KiB (target < %ld KiB: "
      "%s)\n",
      name, m.seconds, targetSeconds, fast ? "met" : "MISSED", m.cpuSeconds, m.peakKiB,
      kPeakMemoryKiB, small ? "met" : "MISSED");
  if (!fast || !small) *met = false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string binDir = argc > 1 ? argv[1] : W3TEXT_BIN_DIR;
  int32_t trees = argc > 2 ? static_cast<int32_t>(std::strtol(argv[2], nullptr, 10)) : 1000000;
  const int32_t others = 1000;
  if (trees < 0) trees = 0;

  std::string pattern = (std::filesystem::temp_directory_path() / "doodads_perftest.XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = name.data();
  const std::string binary = dir + "/war3map.doo";
  const std::string text = dir + "/Doodads.txt";
  const std::string back = dir + "/back.doo";
  const std::string w3Text = dir + "/w3text-Doodads.txt";
  const std::string w3Back = dir + "/w3text-back.doo";

  const std::string w3text = binDir + "/w3text";
  int status = 1;
  if (!writeDoodads(binary, trees, others, true)) {
    std::fprintf(stderr, "cannot write %s\n", binary.c_str());
  } else {
    std::error_code ignored;
    std::printf("doodads file: %d trees, %d others, %ju bytes\n", trees, others,
                static_cast<uintmax_t>(std::filesystem::file_size(binary, ignored)));
    Measure toText = run({binDir + "/doodads2txt", binary, text});
    Measure toBinary;
    Measure w3toText;
    Measure w3toBinary;
    if (toText.ok) {
      std::printf("text file: %ju bytes\n",
                  static_cast<uintmax_t>(std::filesystem::file_size(text, ignored)));
      toBinary = run({binDir + "/txt2doodads", text, back});
      w3toText = run({w3text, "totext", binary, "-o", w3Text});
      if (w3toText.ok) w3toBinary = run({w3text, "tobin", w3Text, "-o", w3Back});
    }
    if (toText.ok && toBinary.ok && w3toText.ok && w3toBinary.ok) {
      bool met = true;
      report("doodads2txt", toText, kDoodadsToTextSeconds, &met);
      report("txt2doodads", toBinary, kTextToDoodadsSeconds, &met);
      compare("w3text totext", w3toText, toText, &met);
      compare("w3text tobin", w3toBinary, toBinary, &met);
      bool same = sameFiles(binary, back) && sameFiles(binary, w3Back);
      std::printf("round trips: %s\n", same ? "byte for byte" : "DIFFERENT");

      // Arbitrary reals: for the figures; w3text must still be exact.
      if (writeDoodads(binary, trees, others, false)) {
        Measure plainText = run({binDir + "/doodads2txt", binary, text});
        Measure plainBack = run({binDir + "/txt2doodads", text, back});
        Measure exactText = run({w3text, "totext", binary, "-o", w3Text});
        Measure exactBack = run({w3text, "tobin", w3Text, "-o", w3Back});
        if (plainText.ok && plainBack.ok && exactText.ok && exactBack.ok) {
          bool unused = true;
          std::printf("arbitrary reals (figures only):\n");
          report("doodads2txt", plainText, kDoodadsToTextSeconds, &unused);
          report("txt2doodads", plainBack, kTextToDoodadsSeconds, &unused);
          compare("w3text totext", exactText, plainText, &unused);
          compare("w3text tobin", exactBack, plainBack, &unused);
          bool exact = sameFiles(binary, w3Back);
          std::printf("w3text round trip: %s; classic round trip: %s\n",
                      exact ? "byte for byte" : "DIFFERENT",
                      sameFiles(binary, back) ? "byte for byte" : "reals changed");
          same = same && exact;
        } else {
          same = false;
        }
      }
      status = !same ? 1 : met ? 0 : 2;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return status;
}
