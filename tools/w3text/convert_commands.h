// w3text totext and w3text tobin: one map file (or a kind's set of files)
// to its text and back. Each returns the exit status: 0 when the output is
// in place, 1 after a message (messages.h) when it is not.
//
// Neither writes over its input, and each output appears complete or not
// at all (atomic_output.h): a failure leaves an earlier file of the
// output's name untouched.
#ifndef TOOLS_W3TEXT_CONVERT_COMMANDS_H_
#define TOOLS_W3TEXT_CONVERT_COMMANDS_H_

#include <string>

// The kind comes from the file's name; the text names the file by its own
// base name. output "": the kind's text name beside the file.
int textFromBinary(const std::string& file, const std::string& output);

// The kind comes from the text's .section word. output "": the file that
// the .section line names, beside the text.
int binaryFromText(const std::string& text, const std::string& output);

#endif  // TOOLS_W3TEXT_CONVERT_COMMANDS_H_
