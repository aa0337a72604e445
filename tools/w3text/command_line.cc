/*
 * Builds w3text's CLI11 parser: a global --trigger-data option plus the subcommands totext, tobin,
 * check, unpack and pack, each filling local variables. After the parse it loads the trigger data
 * files and runs the one command given. Usage errors return status 2, while --help and --version
 * return 0.
 */
#include "tools/w3text/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "framework/version.h"
#include "tools/w3text/check_command.h"
#include "tools/w3text/convert_commands.h"
#include "tools/w3text/file_kinds.h"
#include "tools/w3text/pack_command.h"
#include "tools/w3text/trigger_kind.h"
#include "tools/w3text/unpack_command.h"

namespace {

constexpr int kUsageError = 2;

}  // namespace

int runW3Text(int argc, char** argv) {
  CLI::App app{"Converts the files of Warcraft III maps to editable text and back, byte for byte.",
               "w3text"};
  app.set_version_flag("--version", std::string("w3text ") + kW3TextVersion);
  // At most one command; none is reported below, after the parse, so that
  // an unknown word is reported as what it is rather than as a missing
  // command.
  app.require_subcommand(0, 1);
  app.footer("Map files: " + knownBinaryNames() +
             ".\nExit status: 0 success, 1 failure, 2 usage error.\n");

  std::string file;
  std::string text;
  std::string output;
  std::vector<std::string> files;
  std::vector<std::string> triggerDataFiles;

  app.add_option("--trigger-data", triggerDataFiles,
                 "A TriggerData.txt file whose functions add to or replace w3text's own "
                 "parameter counts for trigger files (may be given several times)")
      ->type_name("FILE")
      ->allow_extra_args(false);
  // The global options may stand after the command too.
  app.fallthrough();

  CLI::App* toText = app.add_subcommand("totext", "Convert a map file to its text");
  toText->add_option("FILE", file, "The map file; its name gives its kind")
      ->required()
      ->type_name("");
  toText->add_option("-o,--output", output,
                     "The text to write (default: the kind's text name beside FILE)")
      ->type_name("OUT");

  CLI::App* toBinary = app.add_subcommand("tobin", "Convert a text back to its map file");
  toBinary->add_option("TEXT", text, "The text; its .section line gives its kind")
      ->required()
      ->type_name("");
  toBinary
      ->add_option("-o,--output", output,
                   "The file to write (default: the one the .section line names, beside TEXT)")
      ->type_name("OUT");

  CLI::App* check = app.add_subcommand(
      "check", "Tell each file's layout and whether it survives the trip through text");
  check->add_option("FILE", files, "The map files, map archives or map folders")
      ->required()
      ->type_name("");

  // unpack and pack share map, dir and force; only one command runs, so the two never clash.
  std::string map;
  std::string dir;
  bool force = false;
  CLI::App* unpack = app.add_subcommand(
      "unpack", "Turn a whole map into a folder of texts and files, for version control");
  unpack->add_option("MAP", map, "The map: an archive (.w3x, .w3m) or a folder of its files")
      ->required()
      ->type_name("");
  unpack->add_option("DIR", dir, "The folder to write; absent or empty unless --force")
      ->required()
      ->type_name("");
  unpack->add_flag("--force", force,
                   "Unpack into a folder that is not empty, replacing what the map had there");

  CLI::App* pack = app.add_subcommand("pack", "Make the map again from a folder that unpack wrote");
  pack->add_option("DIR", dir, "The folder unpack wrote")->required()->type_name("");
  pack->add_option("MAP", map,
                   "The map to write: an archive when named .w3x or .w3m, else a folder")
      ->required()
      ->type_name("");
  pack->add_flag("--force", force, "Replace a map folder that is not empty");

  try {
    app.parse(argc, argv);
    // A missing command is raised as CLI11's own RequiredError, so it is reported as "A command is
    // required" and exits 2 like other usage errors.
    if (app.get_subcommands().empty()) throw CLI::RequiredError("A command");
  } catch (const CLI::ParseError& error) {
    // --help and --version end the parse with status 0.
    if (error.get_exit_code() == 0) return app.exit(error);
    // Usage errors go wholly to standard error, leaving standard output empty.
    app.exit(error, std::cerr, std::cerr);
    return kUsageError;
  }
  // Trigger data is loaded only after a successful parse and before any command runs; if loading
  // fails, the program returns 1.
  if (!loadTriggerDataFiles(triggerDataFiles)) return 1;
  if (*toText) return textFromBinary(file, output);
  if (*toBinary) return binaryFromText(text, output);
  if (*unpack) return unpackMap(map, dir, force);
  if (*pack) return packMap(dir, map, force);
  // At most one command is allowed and none is rejected above, so reaching here means the command
  // was check.
  return checkFiles(files);
}
