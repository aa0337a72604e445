/*
 * Checks every known-kind file of a map folder or archive by converting it through a temporary
 * text file, and reports each under its name in the map. The map's context is read once, before
 * the loop, and the same context goes to every file set.
 */
#include "tools/w3text/map_check.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "tools/w3text/check_command.h"
#include "tools/w3text/map_file_sets.h"
#include "tools/w3text/messages.h"

bool isMapPath(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error) || hasArchiveSuffix(path);
}

int checkMap(const std::string& path) {
  MapSource source;
  if (!source.open(path)) {
    printMessage(path, source.problem());
    return 1;
  }
  MapContext context;
  readMapContext(source, &context);
  int status = 0;
  for (const MapFileSet& set : mapFileSets(source)) {
    std::string name = mapFileName(source, *set.files[0]);
    TemporaryFile text;
    CheckResult result;
    if (!text.stream()) {
      result.detail = systemProblem("cannot create a temporary file", errno);
    } else {
      result = tripMapSet(source, set, context, text.stream());
    }
    // A failing file sets the status to 1, but the loop goes on, so every file of the map is still
    // reported.
    if (!reportCheck(name, result)) status = 1;
  }
  return status;
}
