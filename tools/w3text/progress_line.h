// How far a long command has come, on one line of standard error that is
// rewritten in place:
//
//   w3text: unpacking 12 of 210: war3mapImported/Footman.mdx
//
// Only on a terminal, and only once the command has run a moment, so that
// a small map or a redirected standard error shows nothing.
#ifndef TOOLS_W3TEXT_PROGRESS_LINE_H_
#define TOOLS_W3TEXT_PROGRESS_LINE_H_

#include <chrono>
#include <cstddef>
#include <string>

class ProgressLine {
 public:
  // doing: "unpacking", "packing".
  explicit ProgressLine(std::string doing);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The file being worked on, the done-th of total.
  void show(std::size_t done, std::size_t total, const std::string& name);
  // Removes the line, before a message or at the end.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;

  std::string doing_;
  bool terminal_ = false;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point last_;
};

#endif  // TOOLS_W3TEXT_PROGRESS_LINE_H_
