// What the benchmark programs share: running a program as a process of its
// own and measuring it, a scratch folder, and generated doodads files.
#ifndef BENCH_BENCH_SUPPORT_H_
#define BENCH_BENCH_SUPPORT_H_

#include <cstdint>
#include <string>
#include <vector>

struct Measure {
  bool ok = false;        // the process exited with status 0
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time of the process
  long peakKiB = 0;       // peak resident memory
};

// Runs the command line args (the program first) and measures the whole
// process; with quiet, its standard output goes nowhere. The child starts
// as a copy of the benchmark, whose memory counts in its peak until it
// calls exec: a benchmark holds no large data while it runs one.
Measure runMeasured(const std::vector<std::string>& args, bool quiet = false);

// A fresh folder under the system's temporary folder, or "" after a message.
std::string makeScratchFolder(const char* name);

// A version-8, subversion-11 doodads file of trees and special doodads,
// always the same for the same arguments. Plain: the reals are multiples of
// 1/64, which six decimals render exactly; otherwise the angles and scales
// are arbitrary reals. With skins, every tree holds the skin identifier of
// maps of game 1.32 and later.
struct GeneratedDoodadsOptions {
  int32_t trees = 0;
  int32_t others = 0;
  bool plainReals = true;
  bool skins = false;
};
std::string generatedDoodads(const GeneratedDoodadsOptions& options);
// The same written to path, a block at a time; false when it cannot be.
bool writeGeneratedDoodads(const std::string& path, const GeneratedDoodadsOptions& options);

#endif  // BENCH_BENCH_SUPPORT_H_
