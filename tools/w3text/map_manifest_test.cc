/*
 * Tests the rebuild text both ways: a manifest is written and compared with the expected text,
 * then that text is read back and compared field by field. Further cases feed bad lines to
 * readManifest and check each message, which starts with the line number and ends with the
 * offending line indented. The last tests cover the (listfile) completion and the path helpers.
 */
#include "tools/w3text/map_manifest.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "framework/conversion_failure.h"
#include "tests/support.h"

namespace {

// An archive manifest that uses each kind of line: a derived path, a text, a locale, a name that
// needs an as path, and a nameless file.
MapManifest archiveManifest() {
  MapManifest manifest;
  manifest.fromArchive = true;
  manifest.header = std::string("HM3W\0\0\0\0Castle\0", 15);
  // Past the first 15 bytes only byte 40 is nonzero, so the writer emits 41 bytes: one line of 32
  // and one of 9.
  manifest.header.resize(512, '\0');
  manifest.header[40] = '\x01';
  manifest.settings.hashTableSize = 64;
  manifest.settings.sectorSize = 4096;
  manifest.settings.attributes = AttributesFile{17, 0x80030200, 3};
  manifest.settings.deletedSlots = {3, 9};
  ManifestFile terrain;
  terrain.entry.name = "war3map.w3e";
  terrain.entry.slot = 45;
  terrain.entry.flags = 0x80000200;
  terrain.entry.time = 0x1d4d5e6047041ac;
  terrain.path = "war3map.w3e";
  ManifestFile doodads;
  doodads.entry.name = "war3map.doo";
  doodads.entry.slot = 42;
  doodads.entry.flags = 0x80000200;
  doodads.text = "Doodads.txt";
  ManifestFile model;
  model.entry.name = "war3mapImported\\Foot man.mdx";
  model.entry.slot = 5;
  model.entry.locale = 1031;
  model.entry.flags = 0x81000200;
  model.path = "war3mapImported/Foot man.mdx";
  ManifestFile unsafe;
  // This name leaves the folder once its backslash becomes a slash, so the file must lie under a
  // given path. Its backslash and quotes show escaped in the written line.
  unsafe.entry.name = "..\\\"x\".j";
  unsafe.entry.slot = 6;
  unsafe.entry.flags = 0x80000000;
  unsafe.path = "File00000003.j";
  ManifestFile unknown;
  unknown.entry.named = false;
  unknown.entry.nameA = 0x9644f843;
  unknown.entry.nameB = 0x74e57a4f;
  unknown.entry.slot = 4;
  unknown.entry.flags = 0x80030200;
  unknown.path = "File00000004.xxx";
  manifest.files = {terrain, doodads, model, unsafe, unknown};
  return manifest;
}

// The text writeManifest must give. The terrain and model lines have no as, because their paths
// follow from their names. No time appears where it is 0, and a locale appears only for the model.
const char kArchiveText[] =
    "// w3text map: how w3text pack makes the map again from this folder\n"
    ".map archive\n"
    ".header size 512\n"
    ".headerBytes 484d335700000000436173746c65000000000000000000000000000000000000\n"
    ".headerBytes 000000000000000001\n"
    ".archive hashTable 64 sectorSize 4096\n"
    ".attributes slot 17 flags 0x80030200 holds 0x3\n"
    ".deletedSlots 3 9\n"
    ".file \"war3map.w3e\" slot 45 flags 0x80000200 time 0x1d4d5e6047041ac\n"
    ".file \"war3map.doo\" slot 42 flags 0x80000200 text \"Doodads.txt\"\n"
    ".file \"war3mapImported\\Foot man.mdx\" slot 5 locale 1031 flags 0x81000200\n"
    ".file e\"..\\\\\\\"x\\\".j\" slot 6 flags 0x80000000 as \"File00000003.j\"\n"
    ".nameless 0x9644f843 0x74e57a4f slot 4 flags 0x80030200 as \"File00000004.xxx\"\n"
    ".endMap\n";

// Writes the manifest to a fresh stream and returns what was written, failing the test if the
// write fails.
std::string written(const MapManifest& manifest) {
  FILE* stream = streamWith("");
  EXPECT_TRUE(writeManifest(manifest, stream));
  std::string text = streamContents(stream);
  std::fclose(stream);
  return text;
}

MapManifest readBack(const std::string& text) {
  FILE* stream = streamWith(text);
  MapManifest manifest;
  // The stream is closed before a ConversionFailure is passed on, so the error tests do not leak
  // it.
  try {
    manifest = readManifest(stream);
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  std::fclose(stream);
  return manifest;
}

// Compares each file's entry fields, text and path, position by position.
void expectSameFiles(const MapManifest& read, const MapManifest& written) {
  ASSERT_EQ(read.files.size(), written.files.size());
  for (std::size_t i = 0; i < read.files.size(); ++i) {
    const ManifestFile& a = read.files[i];
    const ManifestFile& b = written.files[i];
    EXPECT_EQ(a.entry.name, b.entry.name) << i;
    EXPECT_EQ(a.entry.named, b.entry.named) << i;
    EXPECT_EQ(a.entry.nameA, b.entry.nameA) << i;
    EXPECT_EQ(a.entry.nameB, b.entry.nameB) << i;
    EXPECT_EQ(a.entry.slot, b.entry.slot) << i;
    EXPECT_EQ(a.entry.locale, b.entry.locale) << i;
    EXPECT_EQ(a.entry.flags, b.entry.flags) << i;
    EXPECT_EQ(a.entry.time, b.entry.time) << i;
    EXPECT_EQ(a.text, b.text) << i;
    EXPECT_EQ(a.path, b.path) << i;
  }
}

TEST(MapManifest, TheRebuildFileOfAnArchive) {
  MapManifest manifest = archiveManifest();
  // Writing must match the expected text exactly before that text is read back.
  ASSERT_EQ(written(manifest), dos(kArchiveText));
  MapManifest read = readBack(dos(kArchiveText));
  EXPECT_TRUE(read.fromArchive);
  EXPECT_EQ(read.header, manifest.header);
  EXPECT_EQ(read.settings.hashTableSize, 64u);
  EXPECT_EQ(read.settings.sectorSize, 4096u);
  ASSERT_TRUE(read.settings.attributes);
  EXPECT_EQ(read.settings.attributes->slot, 17u);
  EXPECT_EQ(read.settings.attributes->flags, 0x80030200u);
  EXPECT_EQ(read.settings.attributes->mask, 3u);
  EXPECT_EQ(read.settings.deletedSlots, (std::vector<uint32_t>{3, 9}));
  expectSameFiles(read, manifest);
}

// Every hash table size that an archive is read with, powers of two or not
// (the archive reader takes up to 2^20 entries).
TEST(MapManifest, AnyHashTableSizeAnArchiveIsReadWith) {
  // Includes sizes that are not powers of two, and both ends of the accepted range, 1 and 2^20.
  for (uint32_t size : {1u, 24u, 60u, 1u << 19, 1u << 20}) {
    MapManifest manifest = archiveManifest();
    manifest.settings.hashTableSize = size;
    EXPECT_EQ(readBack(written(manifest)).settings.hashTableSize, size);
  }
}

TEST(MapManifest, TheRebuildFileOfAFolder) {
  MapManifest manifest;
  ManifestFile info;
  info.entry.name = "war3map.w3i";
  info.text = "Info.txt";
  ManifestFile script;
  script.entry.name = "scripts\\war3map.j";
  script.path = "scripts/war3map.j";
  manifest.files = {info, script};
  // The script's path equals its name with a slash, so no as is written, and a folder's lines
  // carry no archive values.
  const std::string text = dos(
      "// w3text map: how w3text pack makes the map again from this folder\n"
      ".map folder\n"
      ".file \"war3map.w3i\" text \"Info.txt\"\n"
      ".file \"scripts\\war3map.j\"\n"
      ".endMap\n");
  ASSERT_EQ(written(manifest), text);
  MapManifest read = readBack(text);
  EXPECT_FALSE(read.fromArchive);
  EXPECT_EQ(read.header, "");
  expectSameFiles(read, manifest);
}

TEST(MapManifest, WhatDoesNotFitSaysWhere) {
  const std::string start = ".map archive\n.header size 512\n.archive hashTable 64 sectorSize 4096\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {".map disk\n", "line 1: expected archive or folder, found disk\n  .map disk"},
      {start + ".file \"a\" as \"../a\"\n.endMap\n",
       "line 4: \"../a\" is not a path inside the folder\n  .file \"a\" as \"../a\""},
      {start + ".file \"a\" text \"/etc/a\"\n.endMap\n",
       "line 4: \"/etc/a\" is not a path inside the folder\n  .file \"a\" text \"/etc/a\""},
      {start + ".file \"a\" size 3\n.endMap\n", "line 4: unknown label size\n  .file \"a\" size 3"},
      {start + ".file \"a\" flags 512\n.endMap\n",
       "line 4: 512 is not a hexadecimal number from 0x0 to 0xffffffff\n  .file \"a\" flags 512"},
      {start + ".nameless 0x1 0x2 as \"x\"\n.endMap\n",
       "line 4: a file without a name needs its slot\n  .nameless 0x1 0x2 as \"x\""},
      {start + ".nameless 0x1 0x2 slot 3\n.endMap\n",
       "line 4: a file without a name needs the path it lies under (as \"...\")\n"
       "  .nameless 0x1 0x2 slot 3"},
      {start + ".file \"a\" text \"A.txt\" as \"a\"\n.endMap\n",
       "line 4: a file lies in a text or as it is, not both\n  .file \"a\" text \"A.txt\" as \"a\""},
      {".map archive\n.header size 100\n.archive hashTable 64 sectorSize 4096\n.endMap\n",
       "line 4: the header's size 100 is not a multiple of 512\n  .endMap"},
      {".map archive\n.header size 512\n.archive hashTable 0 sectorSize 4096\n.endMap\n",
       "line 3: 0 is not a whole number from 1 to 1048576\n  .archive hashTable 0 sectorSize 4096"},
      {".map archive\n.archive hashTable 1048577 sectorSize 4096\n.endMap\n",
       "line 2: 1048577 is not a whole number from 1 to 1048576\n"
       "  .archive hashTable 1048577 sectorSize 4096"},
      {".map archive\n.header size 512\n.archive hashTable 64 sectorSize 4000\n.endMap\n",
       "line 3: 4000 is not a power of two\n  .archive hashTable 64 sectorSize 4000"},
      {".map archive\n.endMap\n",
       "line 2: the map of an archive needs its .archive line\n  .endMap"},
      {".map folder\n.header size 512\n.endMap\n", "line 2: unexpected .header\n  .header size 512"},
      {start + ".file \"a\"\n", "line 4: the text ends where .endMap was expected\n  .file \"a\""},
  };
  // A read that does not throw is itself a failure.
  for (const Case& c : cases) {
    try {
      readBack(c.text);
      ADD_FAILURE() << "read: " << c.text;
    } catch (const ConversionFailure& failure) {
      EXPECT_EQ(failure.what(), c.message);
    }
  }
}

// Whatever a hand-edited line says, pack reads and writes only inside DIR:
// the path a file lies under, given or taken from its name, may not leave
// it.
TEST(MapManifest, APathThatLeavesTheFolderIsRefused) {
  // Paths taken from a name give the "is no path" message with the name as written; given paths
  // give the "is not a path" message.
  const std::string archive =
      ".map archive\n.header size 512\n.archive hashTable 64 sectorSize 4096\n";
  const std::string noPath =
      " is no path inside the folder; give the path it lies under (as \"...\")";
  // Covers a parent part, a leading separator, a climb after a folder, an empty part, a lone dot,
  // and bad text and as paths.
  struct Case {
    std::string start;
    std::string line;
    std::string problem;
  } cases[] = {
      {archive, ".file \"..\\x\" slot 1 flags 0x0", "\"..\\x\"" + noPath},
      {archive, ".file \"\\x\" slot 1 flags 0x0", "\"\\x\"" + noPath},
      {archive, ".file \"a\\..\\..\\x\" flags 0x0", "\"a\\..\\..\\x\"" + noPath},
      {archive, ".file \"a\\\\x\" flags 0x0", "\"a\\\\x\"" + noPath},
      {archive, ".file \".\"", "\".\"" + noPath},
      {".map folder\n", ".file \"..\\x\"", "\"..\\x\"" + noPath},
      {".map folder\n", ".file \"/x\"", "\"/x\"" + noPath},
      {archive, ".file \"x\" as \"a/../../x\"", "\"a/../../x\" is not a path inside the folder"},
      {".map folder\n", ".file \"x\" text \"../X.txt\"",
       "\"../X.txt\" is not a path inside the folder"},
      {archive, ".nameless 0x1 0x2 slot 3 as \"/x\"", "\"/x\" is not a path inside the folder"},
  };
  for (const Case& c : cases) {
    int line = static_cast<int>(std::count(c.start.begin(), c.start.end(), '\n')) + 1;
    try {
      readBack(c.start + c.line + "\n.endMap\n");
      ADD_FAILURE() << "read: " << c.line;
    } catch (const ConversionFailure& failure) {
      EXPECT_EQ(failure.what(),
                "line " + std::to_string(line) + ": " + c.problem + "\n  " + c.line);
    }
  }
  // The same name with a path inside the folder to lie under is a map's.
  MapManifest read =
      readBack(archive + ".file \"..\\x\" slot 1 flags 0x0 as \"File00000001\"\n.endMap\n");
  ASSERT_EQ(read.files.size(), 1u);
  EXPECT_EQ(read.files[0].path, "File00000001");
}

// The (listfile) of a map comes back as it was, with the names of files
// added to the map after it: not those of files the archive held (with a
// slot), nor of any file of a map folder.
TEST(MapManifest, TheListfileGetsTheNamesItLacks) {
  // kept has a slot, so it came from the archive and is skipped.
  MapManifest manifest;
  manifest.fromArchive = true;
  ManifestFile kept;
  kept.entry.name = "war3map.w3e";
  kept.entry.slot = 7;
  manifest.files.push_back(kept);
  // (listfile) is skipped because of its '(', and war3mapimported/a.MDX has the same key as
  // war3mapImported\A.mdx, so only the first of the two can be added.
  for (const char* name : {"war3map.j", "(listfile)", "war3mapImported\\A.mdx", "New.blp",
                           "war3mapimported/a.MDX"}) {
    ManifestFile file;
    file.entry.name = name;
    manifest.files.push_back(file);
  }
  ManifestFile unknown;
  unknown.entry.named = false;
  manifest.files.push_back(unknown);
  const std::string listed = "war3map.j\r\nwar3mapImported\\a.mdx\r\n";
  // The list already holds war3map.j and the model in another case, so only New.blp is added.
  EXPECT_EQ(completedListfile(listed, manifest), listed + "New.blp\r\n");
  // A list without a final line feed gets CRLF before the first added name.
  EXPECT_EQ(completedListfile("war3map.j", manifest),
            "war3map.j\r\nwar3mapImported\\A.mdx\r\nNew.blp\r\n");
  // A folder's manifest adds nothing.
  manifest.fromArchive = false;
  EXPECT_EQ(completedListfile(listed, manifest), listed);
  manifest.fromArchive = true;
  // Three files remain: kept, war3map.j and (listfile), none of which is added.
  manifest.files.resize(3);
  EXPECT_EQ(completedListfile(listed, manifest), listed);
}

// a.b/.c passes because only whole '.' and '..' parts are refused; each outside case has an empty,
// '.' or '..' part.
TEST(MapManifest, FolderPaths) {
  EXPECT_EQ(folderPath("war3mapImported\\units\\Footman.mdx"), "war3mapImported/units/Footman.mdx");
  for (const char* inside : {"a", "a/b.txt", "a.b/.c", "(listfile)"}) {
    EXPECT_TRUE(isInsidePath(inside)) << inside;
  }
  for (const char* outside : {"", "/a", "a/", "a//b", ".", "..", "a/../b", "./a"}) {
    EXPECT_FALSE(isInsidePath(outside)) << outside;
  }
}

}  // namespace
