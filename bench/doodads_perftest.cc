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
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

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

// The fastest of kRuns runs; its peak memory the largest of them.
Measure run(const std::vector<std::string>& args) {
  Measure best;
  for (int i = 0; i < kRuns; ++i) {
    Measure m = runMeasured(args);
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

  const std::string dir = makeScratchFolder("doodads_perftest");
  if (dir.empty()) return 1;
  const std::string binary = dir + "/war3map.doo";
  const std::string text = dir + "/Doodads.txt";
  const std::string back = dir + "/back.doo";
  const std::string w3Text = dir + "/w3text-Doodads.txt";
  const std::string w3Back = dir + "/w3text-back.doo";

  const std::string w3text = binDir + "/w3text";
  int status = 1;
  if (!writeGeneratedDoodads(binary, {trees, others, true, false})) {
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
      if (writeGeneratedDoodads(binary, {trees, others, false, false})) {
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
