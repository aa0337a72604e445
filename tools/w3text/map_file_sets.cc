#include "tools/w3text/map_file_sets.h"

#include <cerrno>

#include "tools/w3text/map_context.h"
#include "tools/w3text/map_manifest.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"

std::vector<MapFileSet> mapFileSets(const MapSource& source) {
  std::vector<MapFileSet> sets;
  for (const ArchiveFile& file : source.files()) {
    std::string path = folderPath(file.name);
    const FileKind* kind = kindOfBinary(path);
    if (!kind) continue;
    MapFileSet set;
    set.kind = kind;
    set.files.push_back(&file);
    if (kind->companionName) {
      std::string name = besideFile(path, kind->companionName);
      if (const ArchiveFile* companion = source.find(name)) {
        set.files.push_back(companion);
      } else if (!kind->companionOptional) {
        set.missing = name;
      }
    }
    sets.push_back(std::move(set));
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
