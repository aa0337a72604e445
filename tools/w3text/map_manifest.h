// The rebuild file of an unpacked map, w3text-map.txt: where the map came
// from, the bytes and settings its archive needs, and each of its files in
// the archive's order, with what the archive keeps of it and where it lies
// in the folder (as it was, or in a text).
//
//   // w3text map: how w3text pack makes the map again from this folder
//   .map archive
//   .header size 512
//   .headerBytes 484d3357000000005775727374204578616d706c65204d61700010dc00000100
//   .archive hashTable 64 sectorSize 4096
//   .attributes slot 17 flags 0x80030200 holds 0x3
//   .file "war3map.w3e" slot 45 flags 0x80000200 time 0x1d4d5e6047041ac
//   .file "war3map.doo" slot 42 flags 0x80000200 time 0x1d4d5e6047e974b text "Doodads.txt"
//   .nameless 0x9644f843 0x74e57a4f slot 4 flags 0x80000200 as "File00000012.mdx"
//   .endMap
//
// A folder of map files gives ".map folder" and ".file" lines with the
// name and where it lies only. doc/w3text.md describes every field.
#ifndef TOOLS_W3TEXT_MAP_MANIFEST_H_
#define TOOLS_W3TEXT_MAP_MANIFEST_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/w3text/archive_writer.h"

constexpr char kManifestName[] = "w3text-map.txt";

struct ManifestFile {
  // The archive's name and, for a file no list names, the check words and
  // slot that find it. locale, flags and time are those of an archive.
  AddedFile entry;
  // The text in the folder that holds the file, or "" when it lies there as
  // it is.
  std::string text;
  // Where it lies in the folder, as it is: by default the name with "/"
  // for "\".
  std::string path;

  // What of the folder holds it: its text, or the file itself.
  const std::string& inFolder() const { return text.empty() ? path : text; }
};

struct MapManifest {
  bool fromArchive = false;
  std::string header;  // the bytes in front of the archive
  ArchiveSettings settings;
  std::vector<ManifestFile> files;
};

// True for a path that stays inside a folder: relative, and no part of it
// empty, "." or "..".
bool isInsidePath(std::string_view path);

// "war3mapImported/Footman.mdx" for "war3mapImported\Footman.mdx".
std::string folderPath(std::string_view name);

// The map's (listfile) as pack writes it: listfile as it is, followed by
// the names that it lacks ("/" or "\" and case not significant) of the
// files added to the folder after unpack (the named files of an archive's
// manifest without a slot), each with a carriage return and line feed, so
// that a file added to the map keeps its name in the archive.
std::string completedListfile(std::string_view listfile, const MapManifest& manifest);

// Writes the text to output (as a text file of the suite, with carriage
// returns); false when the write fails.
bool writeManifest(const MapManifest& manifest, FILE* output);

// Reads the text (opened "r"). Throws ConversionFailure, its message
// starting with the line number. Every path, given (text, as) or taken
// from the file's name, must be a relative one that stays inside the
// folder.
MapManifest readManifest(FILE* text);

#endif  // TOOLS_W3TEXT_MAP_MANIFEST_H_
