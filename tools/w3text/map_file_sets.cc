#include "tools/w3text/map_file_sets.h"

#include <strings.h>

#include <cerrno>

#include "tools/w3text/map_context.h"
#include "tools/w3text/map_manifest.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"

std::vector<MapFileSet> mapFileSets(const MapSource& source) {
  const std::vector<ArchiveFile>& files = source.files();
  std::vector<MapFileSet> sets;
  std::vector<std::string> companions;  // each set's companion path, "" when it has none
  for (const ArchiveFile& file : files) {
    std::string path = folderPath(file.name);
    const FileKind* kind = kindOfBinary(path);
    if (!kind) continue;
    MapFileSet set;
    set.kind = kind;
    set.files.push_back(&file);
    sets.push_back(std::move(set));
    companions.push_back(kind->companionName ? besideFile(path, kind->companionName) : "");
  }
  // A companion goes to one set only, of its own language. Two trigger
  // files of one name (two languages in an archive, or two spellings in a
  // folder on a file system that tells case apart) would otherwise both
  // claim one custom text file, and unpack would keep it neither as it is
  // nor in a text. The companion spelled as the set's own name goes first.
  std::vector<bool> taken(files.size(), false);
  for (bool exact : {true, false}) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
      if (companions[i].empty() || sets[i].files.size() > 1) continue;
      for (std::size_t j = 0; j < files.size(); ++j) {
        std::string path = folderPath(files[j].name);
        bool same =
            exact ? path == companions[i] : strcasecmp(path.c_str(), companions[i].c_str()) == 0;
        if (same && !taken[j] && files[j].locale == sets[i].files[0]->locale) {
          taken[j] = true;
          sets[i].files.push_back(&files[j]);
          break;
        }
      }
    }
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (!companions[i].empty() && sets[i].files.size() == 1 && !sets[i].kind->companionOptional) {
      sets[i].missing = companions[i];
    }
  }
  return sets;
}

std::string mapFileName(const MapSource& source, const ArchiveFile& file) {
  const std::string& map = source.path();
  return map + (map.ends_with('/') ? "" : "/") + folderPath(file.name);
}

void readMapContext(MapSource& source, MapContext* context) {
  if (const ArchiveFile* info = source.find("war3map.w3i")) {
    TemporaryFile copy;
    if (copy.stream() && source.extract(*info, copy.stream())) {
      std::rewind(copy.stream());
      context->gameVersion = mapGameVersion(copy.stream());
    }
  }
  if (const ArchiveFile* data = source.find(kMapTriggerDataName)) {
    TemporaryFile copy;
    if (copy.stream() && source.extract(*data, copy.stream())) {
      std::string text(data->size, '\0');
      std::rewind(copy.stream());
      text.resize(std::fread(text.data(), 1, text.size(), copy.stream()));
      context->triggerData = std::make_unique<MapTriggerData>(text, mapFileName(source, *data));
    }
  }
}

CheckResult tripMapSet(MapSource& source, const MapFileSet& set, const MapContext& context,
                       FILE* text) {
  CheckResult result;
  if (!set.missing.empty()) {
    result.detail = "its companion " + set.missing + " is not in the map";
    return result;
  }
  std::vector<TemporaryFile> copies;
  std::vector<FILE*> streams;
  std::vector<std::string> names;
  for (const ArchiveFile* file : set.files) {
    copies.emplace_back();
    FILE* copy = copies.back().stream();
    if (!copy) {
      result.detail = systemProblem("cannot create a temporary file", errno);
      return result;
    }
    if (!source.extract(*file, copy)) {
      result.detail = source.problem();
      return result;
    }
    std::rewind(copy);
    streams.push_back(copy);
    names.push_back(mapFileName(source, *file));
  }
  return checkTrip(*set.kind, streams, names, mapFileContext(streams[0], context.gameVersion),
                   text);
}
