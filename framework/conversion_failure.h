// The failure of a w3text conversion: a file or a text that does not fit.
// what() is the message without the program and the path in front of it.
#ifndef FRAMEWORK_CONVERSION_FAILURE_H_
#define FRAMEWORK_CONVERSION_FAILURE_H_

#include <stdexcept>

class ConversionFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#endif  // FRAMEWORK_CONVERSION_FAILURE_H_
