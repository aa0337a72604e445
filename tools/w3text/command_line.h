// The command line of w3text (parsed with CLI11):
//
//   w3text [--trigger-data FILE]... totext FILE [-o OUT]
//   w3text tobin TEXT [-o OUT]
//   w3text check FILE...          (a FILE may be a map archive or folder)
//   w3text unpack MAP DIR [--force]
//   w3text pack DIR MAP [--force]
//   w3text --help | --version, and --help after each command
//
// --trigger-data may also stand after the command.
//
// Exit status: 0 success, 1 failure (after a message, messages.h), 2 usage
// error (CLI11's message on standard error).
#ifndef TOOLS_W3TEXT_COMMAND_LINE_H_
#define TOOLS_W3TEXT_COMMAND_LINE_H_

// The whole program; returns its exit status.
int runW3Text(int argc, char** argv);

#endif  // TOOLS_W3TEXT_COMMAND_LINE_H_
