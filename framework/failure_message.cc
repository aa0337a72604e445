#include "framework/failure_message.h"

#include <cstdarg>
#include <cstdlib>

#include "framework/message.h"

void FailureMessage::failWith(const char* format, ...) {
  va_list args;
  va_start(args, format);
  message = formatMessageV(format, args);
  va_end(args);
  fail();
  // Not reached: fail() does not return. g++ does not trust [[noreturn]] on
  // a virtual call and would warn that this function returns.
  std::abort();
}
