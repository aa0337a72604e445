// What the failures of every converter share: a message put together with a
// printf format, then handed to fail(), which adds where the reading stood
// and ends the conversion.
#ifndef FRAMEWORK_FAILURE_MESSAGE_H_
#define FRAMEWORK_FAILURE_MESSAGE_H_

#include <string>

class FailureMessage {
 public:
  virtual ~FailureMessage() = default;

  // Appends the position to message and ends the conversion.
  [[noreturn]] virtual void fail() = 0;

 protected:
  // Formats message with a printf format, then fails.
  [[noreturn]] void failWith(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The message under construction; any length (a message quoting a long
  // value or line is kept whole rather than cut).
  std::string message;
};

#endif  // FRAMEWORK_FAILURE_MESSAGE_H_
