/*
 * The w3text program: its exit status is whatever runW3Text returns.
 */
#include "tools/w3text/command_line.h"

int main(int argc, char** argv) { return runW3Text(argc, argv); }
