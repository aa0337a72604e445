#include "tools/w3text/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace {

// How long a command runs before the line appears, and how often it
// changes after that.
constexpr std::chrono::milliseconds kQuietStart(300);
constexpr std::chrono::milliseconds kInterval(100);
// The longest name shown; a longer one shows its end.
constexpr std::size_t kMaxNameChars = 50;

}  // namespace

ProgressLine::ProgressLine(std::string doing)
    : doing_(std::move(doing)), terminal_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

void ProgressLine::show(std::size_t done, std::size_t total, const std::string& name) {
  if (!terminal_) return;
  Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || (shown_ && now - last_ < kInterval)) return;
  last_ = now;
  std::string shown =
      name.size() > kMaxNameChars ? "..." + name.substr(name.size() - kMaxNameChars) : name;
  // "\r" back to the line's start, "\033[K" erases what a longer line left.
  std::fprintf(stderr, "\rw3text: %s %zu of %zu: %s\033[K", doing_.c_str(), done, total,
               shown.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}
