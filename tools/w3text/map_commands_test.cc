// w3text unpack, pack and check on whole maps, as a user meets them: the
// built program run on archives and map folders in a scratch folder. The
// archives are judged through StormLib itself (archive_test_support.h).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/triggers/editor_triggers_test_support.h"
#include "tools/w3text/archive_test_support.h"
#include "tools/w3text/w3text_test_support.h"

namespace fs = std::filesystem;

namespace {

// Every file below dir, by its path there, with its bytes.
std::map<std::string, std::string> folderContents(const std::string& dir) {
  // Keys are paths relative to dir, so two folders compare equal only when they hold the same
  // names with the same bytes; only regular files are listed, so an empty folder adds nothing.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(dir).string()] = readFile(entry.path().string());
    }
  }
  return files;
}

// The bytes of the archive's file of that name, or "" when it has none.
std::string archivedFile(const std::string& archive, const std::string& name) {
  // The first entry of that name wins; a missing file and an empty one both give "".
  for (const ListedFile& file : listArchive(archive)) {
    if (file.name == name) return file.bytes;
  }
  return "";
}

// 512 bytes, the length kMapHeader is padded to; a shorter file gives all of its bytes.
std::string header(const std::string& path) { return readFile(path).substr(0, 512); }

// The literal is built with an explicit length of 13 so its embedded NUL bytes are kept, then
// zero-filled to 512 bytes.
const std::string kMapHeader = [] {
  std::string bytes = std::string("HM3W\0\0\0\0Test\0", 13);
  bytes.resize(512, '\0');
  return bytes;
}();

// For each shared archive: unpack, pack again under the original's last four characters, then
// compare the header, the hash table size and every listed entry in order.
TEST(MapCommands, EachSharedArchiveComesBackFileForFile) {
  std::vector<std::string> archives = sharedArchives();
  if (archives.empty()) GTEST_SKIP() << "no shared archives";
  for (const std::string& name : archives) {
    ScratchDir dir;
    std::string original = sharedArchivesDir() + "/" + name;
    ProgramRun unpack = runProgram("w3text", {"unpack", original, "unpacked"}, dir.path());
    ASSERT_EQ(unpack.status, 0) << name << "\n" << unpack.stdErr;
    // rfind at position 0 returns 0 only when stdout starts with the map's path and ": ".
    EXPECT_EQ(unpack.stdOut.rfind(original + ": ", 0), 0u) << unpack.stdOut;
    // w3text-map.txt gives a converted file a text entry, so this finds at least one file that was
    // turned into text.
    EXPECT_NE(readFile(dir.file("unpacked/w3text-map.txt")).find(" text \""), std::string::npos)
        << name << ": no file became text";
    ProgramRun pack = runProgram("w3text", {"pack", "unpacked", "back" + name.substr(name.size() - 4)},
                                 dir.path());
    ASSERT_EQ(pack.status, 0) << name << "\n" << pack.stdErr;
    std::string back = dir.file("back" + name.substr(name.size() - 4));

    EXPECT_EQ(header(back), header(original)) << name;
    // listArchive writes the hash table size of each archive into these.
    uint32_t originalTable = 0;
    uint32_t backTable = 0;
    std::vector<ListedFile> originalFiles = listArchive(original, {}, &originalTable);
    std::vector<ListedFile> backFiles = listArchive(back, {}, &backTable);
    EXPECT_EQ(backTable, originalTable) << name;
    ASSERT_EQ(backFiles.size(), originalFiles.size()) << name;
    // More than ten files, so an archive that listed next to nothing could not pass the entry
    // comparison.
    ASSERT_GT(originalFiles.size(), 10u) << name;
    for (std::size_t i = 0; i < originalFiles.size(); ++i) {
      // Name, slot, block, flags, locale and bytes, (listfile) and
      // (attributes) with their times and checksums included.
      EXPECT_TRUE(backFiles[i] == originalFiles[i]) << name << ": " << originalFiles[i].name;
    }
  }
}

// "back" has no archive suffix, so pack writes a folder, which is compared whole with the corpus
// folder; an empty stderr means the round trip gave no warnings.
TEST(MapCommands, EachCorpusFolderComesBackFileForFile) {
  std::vector<std::string> maps = corpusMaps();
  if (maps.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& map : maps) {
    ScratchDir dir;
    ProgramRun unpack = runProgram("w3text", {"unpack", corpusMap(map), "unpacked"}, dir.path());
    ASSERT_EQ(unpack.status, 0) << map << "\n" << unpack.stdErr;
    ProgramRun pack = runProgram("w3text", {"pack", "unpacked", "back"}, dir.path());
    ASSERT_EQ(pack.status, 0) << map << "\n" << pack.stdErr;
    EXPECT_EQ(pack.stdErr, "") << map;
    EXPECT_TRUE(folderContents(dir.file("back")) == folderContents(corpusMap(map))) << map;
  }
}

// A moved unit in MapUnits.txt reaches the map's war3mapUnits.doo, and
// nothing else of the map changes.
TEST(MapCommands, AnEditedTextGoesIntoTheMap) {
  std::string original = sharedArchivesDir() + "/footmen-example.w3x";
  if (!fileExists(original)) GTEST_SKIP() << "no shared archives";
  ScratchDir dir;
  ASSERT_EQ(runProgram("w3text", {"unpack", original, "u"}, dir.path()).status, 0);
  // The edit moves the unit at x -128 to -256; the rest of the text stays as unpack wrote it.
  std::string edited = replaced(dir.read("u/MapUnits.txt"), ".loc -128.000000 64.000000",
                                ".loc -256.000000 64.000000");
  dir.write("u/MapUnits.txt", edited);
  ProgramRun pack = runProgram("w3text", {"pack", "u", "edited.w3x"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;

  std::vector<ListedFile> before = listArchive(original);
  std::vector<ListedFile> after = listArchive(dir.file("edited.w3x"));
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // changed is a reference into after, so the entry can be altered in place before the
    // whole-entry comparison below.
    ListedFile& changed = after[i];
    if (changed.name == "war3mapUnits.doo") {
      EXPECT_NE(changed.bytes, before[i].bytes);
      // The new war3mapUnits.doo is saved for totext, then given the original bytes so the
      // comparison checks only its name, slot, flags and the like.
      dir.write("war3mapUnits.doo", changed.bytes);
      changed.bytes = before[i].bytes;
    }
    // (attributes) holds the changed file's checksum.
    if (changed.name == "(attributes)") changed.bytes = before[i].bytes;
    EXPECT_TRUE(changed == before[i]) << before[i].name;
  }
  // Converting the packed war3mapUnits.doo back must give exactly the edited text, so the move
  // went into the binary and nothing else changed.
  ProgramRun toText =
      runProgram("w3text", {"totext", "war3mapUnits.doo", "-o", "back.txt"}, dir.path());
  ASSERT_EQ(toText.status, 0) << toText.stdErr;
  EXPECT_EQ(dir.read("back.txt"), edited);
}

// A renamed trigger reaches the map's war3map.wtg; its custom text file
// comes back as it was.
TEST(MapCommands, ARenamedTriggerGoesIntoTheMap) {
  std::string original = sharedArchivesDir() + "/roc-jmpq.w3m";
  if (!fileExists(original)) GTEST_SKIP() << "no shared archives";
  ScratchDir dir;
  ASSERT_EQ(runProgram("w3text", {"unpack", original, "u"}, dir.path()).status, 0);
  std::string edited = replaced(dir.read("u/Triggers.txt"), ".trigger \"Melee Initialization\"",
                                ".trigger \"Castle Start\"");
  dir.write("u/Triggers.txt", edited);
  ProgramRun pack = runProgram("w3text", {"pack", "u", "edited.w3m"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;

  std::vector<ListedFile> before = listArchive(original);
  for (const ListedFile& file : listArchive(dir.file("edited.w3m"))) {
    // Both files are written into the scratch folder, where totext runs on war3map.wtg.
    if (file.name == "war3map.wtg" || file.name == "war3map.wct") dir.write(file.name, file.bytes);
    if (file.name == "war3map.wct") {
      auto same = std::find_if(before.begin(), before.end(),
                               [](const ListedFile& f) { return f.name == "war3map.wct"; });
      ASSERT_NE(same, before.end());
      // The rename must leave war3map.wct byte for byte as it was.
      EXPECT_EQ(file.bytes, same->bytes);
    }
  }
  ProgramRun toText =
      runProgram("w3text", {"totext", "war3map.wtg", "-o", "back.txt"}, dir.path());
  ASSERT_EQ(toText.status, 0) << toText.stdErr;
  EXPECT_EQ(dir.read("back.txt"), edited);
}

// The trigger data a map holds counts for that map's triggers only: here
// it gives an action of the map's trigger file a parameter the file does
// not store, so the file no longer reads; the same triggers in a map
// without it do.
TEST(MapCommands, TheMapsOwnTriggerDataCountsForItsTriggers) {
  std::string corpus = corpusMap("roc-jmpq");
  // corpusMap gives "" when that corpus map is absent.
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  ScratchDir dir;
  std::vector<TestArchiveFile> files = {{"war3map.wtg", readFile(corpus + "/war3map.wtg")},
                                        {"war3map.wct", readFile(corpus + "/war3map.wct")}};
  ASSERT_TRUE(writeTestArchive(dir.file("plain.w3m"), kMapHeader, files, true, false));
  // own.w3m is plain.w3m plus a TriggerData.txt that gives the MeleeStartingVisibility action an
  // integer parameter.
  files.push_back({"UI\\TriggerData.txt", "[TriggerActions]\r\nMeleeStartingVisibility=0,integer\r\n"});
  ASSERT_TRUE(writeTestArchive(dir.file("own.w3m"), kMapHeader, files, true, false));

  // Both maps go to one check run: the status is 1 because own.w3m fails, while plain.w3m, with
  // the same triggers, is still reported as read.
  ProgramRun check = runProgram("w3text", {"check", "own.w3m", "plain.w3m"}, dir.path());
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.stdErr.rfind("w3text: own.w3m/war3map.wtg: ", 0), 0u) << check.stdErr;
  // No line of stdout names own.w3m, so no file of it is reported there.
  EXPECT_EQ(check.stdOut.find("own.w3m"), std::string::npos) << check.stdOut;
  EXPECT_NE(check.stdOut.find("plain.w3m/war3map.wtg: Triggers version 4"), std::string::npos)
      << check.stdOut;

  // unpack still succeeds: the trigger file that does not read is kept as it is with a message,
  // and UI\TriggerData.txt becomes UI/TriggerData.txt in the folder.
  ProgramRun unpack = runProgram("w3text", {"unpack", "own.w3m", "u"}, dir.path());
  EXPECT_EQ(unpack.status, 0) << unpack.stdErr;
  EXPECT_NE(unpack.stdErr.find("; kept as it is\n"), std::string::npos) << unpack.stdErr;
  EXPECT_TRUE(dir.exists("u/war3map.wtg"));
  EXPECT_TRUE(dir.exists("u/UI/TriggerData.txt"));
}

// A map folder with a file that does not convert: it stays as it is, the
// message says why, and the summary counts it.
TEST(MapCommands, UnpackKeepsAFileThatDoesNotConvertAndSaysWhy) {
  ScratchDir dir;
  fs::create_directories(dir.file("map/scripts"));
  // 30 bytes end the first tree inside its loc, at offset 28, as the expected message below shows.
  dir.write("map/war3map.doo", doodadsFile().substr(0, 30));
  // The summary below reads this as Regions version 5, and it converts to Regions.txt.
  dir.write("map/war3map.w3r", Bytes().i32(5).i32(0));
  dir.write("map/scripts/war3map.j", "function main takes nothing returns nothing\nendfunction\n");
  // A name starting with a dot is left out: the summary counts three files and w3text-map.txt does
  // not list it.
  dir.write("map/.hidden", "not the map's");
  ProgramRun unpack = runProgram("w3text", {"unpack", "map", "u"}, dir.path());
  ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
  EXPECT_EQ(unpack.stdErr,
            "w3text: map/war3map.doo: offset 28 (0x1c): tree 1: loc, value 2: the file ends "
            "inside this field (Doodads version 8, subversion 11, skins no); kept as it is\n");
  // war3map.doo and scripts/war3map.j are both kept as they are; only the regions file becomes
  // text.
  EXPECT_EQ(unpack.stdOut,
            "map: 3 files into u, 1 of them as text, 2 as they are\n"
            "  Doodads: 1 as it is\n"
            "  Regions version 5: 1 as text\n"
            "  other files: 1 as it is\n");
  // Paths in the map text use backslashes, and only a converted file carries a text name.
  EXPECT_EQ(dir.read("u/w3text-map.txt"),
            dos("// w3text map: how w3text pack makes the map again from this folder\n"
                ".map folder\n"
                ".file \"scripts\\war3map.j\"\n"
                ".file \"war3map.doo\"\n"
                ".file \"war3map.w3r\" text \"Regions.txt\"\n"
                ".endMap\n"));
  EXPECT_EQ(filesIn(dir.file("u")), (std::vector<std::string>{"Regions.txt", "scripts",
                                                              "w3text-map.txt", "war3map.doo"}));
  ASSERT_EQ(runProgram("w3text", {"pack", "u", "back"}, dir.path()).status, 0);
  // .hidden was never unpacked, so it is removed before the pack output is compared with the
  // source folder.
  fs::remove(dir.file("map/.hidden"));
  EXPECT_TRUE(folderContents(dir.file("back")) == folderContents(dir.file("map")));
}

// A custom text file beside two trigger files of one name (spelled in two
// cases, on a file system that tells them apart) belongs to one of them
// only: when both claimed it and only one converted, unpack kept it neither
// as it is nor in a text, and pack failed.
TEST(MapCommands, TwoTriggerFilesOfOneNameShareNoCustomTextFile) {
  // Three cases: only the upper-case file converts, only the lower-case one does, or both do.
  const std::string triggers =
      editor_triggers_test::classicFile(7, {editor_triggers_test::classicTrigger(7, "T", {})});
  const std::string custom = Bytes().i32(1).str("").i32(0).i32(1).i32(0);
  const std::string damaged = "WTG!";
  struct Case {
    std::string upper;  // WAR3MAP.WTG, the first in the folder's order
    std::string lower;  // war3map.wtg, spelled as war3map.wct
  } cases[] = {{triggers, damaged}, {damaged, triggers}, {triggers, triggers}};
  for (const Case& c : cases) {
    // &c - cases is the index of the current case.
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    ScratchDir dir;
    fs::create_directories(dir.file("map"));
    dir.write("map/WAR3MAP.WTG", c.upper);
    dir.write("map/war3map.wtg", c.lower);
    dir.write("map/war3map.wct", custom);
    // On a file system that ignores case the two trigger files become one, so fewer than three
    // names show and the rest cannot run.
    if (filesIn(dir.file("map")).size() < 3) GTEST_SKIP() << "the file system ignores case";
    ProgramRun unpack = runProgram("w3text", {"unpack", "map", "u"}, dir.path());
    ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
    ProgramRun pack = runProgram("w3text", {"pack", "u", "back"}, dir.path());
    ASSERT_EQ(pack.status, 0) << pack.stdErr;
    // All three source files must come back byte for byte, war3map.wct included, whichever trigger
    // file takes it.
    EXPECT_TRUE(folderContents(dir.file("back")) == folderContents(dir.file("map")))
        << unpack.stdOut;
  }
}

// In an archive the trigger file of another language does not take the
// custom text file of the neutral one.
TEST(MapCommands, ATriggerFileTakesTheCustomTextFileOfItsOwnLanguage) {
  ScratchDir dir;
  const std::string triggers =
      editor_triggers_test::classicFile(7, {editor_triggers_test::classicTrigger(7, "T", {})});
  // Two war3map.wtg entries: the neutral one converts, the one at locale 1031 does not; the custom
  // text file must go with the neutral one only.
  ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                               {{"war3map.wtg", triggers},
                                {"war3map.wtg", "WTG!", MPQ_FILE_COMPRESS, 1031},
                                {"war3map.wct", Bytes().i32(1).str("").i32(0).i32(1).i32(0)}},
                               true, true));
  ProgramRun unpack = runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path());
  ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
  ProgramRun pack = runProgram("w3text", {"pack", "u", "back.w3x"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;
  std::vector<ListedFile> before = listArchive(dir.file("m.w3x"));
  // The three written files plus (listfile) and (attributes).
  ASSERT_EQ(before.size(), 5u);  // and (listfile) and (attributes)
  // The whole listing, names, locales, flags and bytes, must come back equal.
  EXPECT_TRUE(listArchive(dir.file("back.w3x")) == before);
}

// An archive whose files no list names: each is kept under a numbered name
// and comes back in its slot, so that its real name finds it again.
TEST(MapCommands, FilesThatNoListNames) {
  ScratchDir dir;
  const std::string secret = "MDLXsecret model data";
  const std::string plain = "BLP1plain texture data";
  ASSERT_TRUE(writeTestArchive(
      dir.file("m.w3x"), kMapHeader,
      {{"war3map.j", "function main takes nothing returns nothing\r\nendfunction\r\n"},
       {"war3mapImported\\secret.mdx", secret, MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED},
       {"war3mapImported\\plain.blp", plain}},
      false, true));
  ProgramRun unpack = runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path());
  ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
  // Each unnamed file gets a name from its block number, zero-padded to eight digits, with an
  // extension.
  EXPECT_EQ(unpack.stdErr,
            "w3text: m.w3x: a file that no list names (block 1) is kept as File00000001.mdx; its "
            "cipher key comes from its name, so w3text pack stores it unciphered\n"
            "w3text: m.w3x: a file that no list names (block 2) is kept as File00000002.blp\n");
  EXPECT_EQ(dir.read("u/File00000001.mdx"), secret);
  EXPECT_EQ(dir.read("u/File00000002.blp"), plain);

  ProgramRun pack = runProgram("w3text", {"pack", "u", "back.w3x"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;
  EXPECT_EQ(pack.stdErr,
            "w3text: u/File00000001.mdx: a file that no list names is packed without its "
            "cipher, whose key comes from the name\n");
  // The real names are given to listArchive so the unnamed files can be found in both archives.
  std::vector<std::string> names = {"war3mapImported\\secret.mdx", "war3mapImported\\plain.blp"};
  std::vector<ListedFile> before = listArchive(dir.file("m.w3x"), names);
  std::vector<ListedFile> after = listArchive(dir.file("back.w3x"), names);
  // With no (listfile) written, the three files plus (attributes).
  ASSERT_EQ(after.size(), 4u);  // and (attributes)
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(after[1].name, "war3mapImported\\secret.mdx");
  EXPECT_EQ(after[1].bytes, secret);
  // The encrypted flag is the only flag cleared; it is restored next so the loop compares every
  // other field.
  EXPECT_EQ(after[1].flags, before[1].flags & ~MPQ_FILE_ENCRYPTED);
  after[1].flags = before[1].flags;
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(after[i] == before[i]) << before[i].name;
  }
  // The header written with the archive comes back as it was.
  EXPECT_EQ(header(dir.file("back.w3x")), kMapHeader);
}

// A file put in the folder and named in w3text-map.txt goes into the map
// under its name, which the map's (listfile) then gives too.
TEST(MapCommands, AFileAddedToTheFolderGoesIntoTheMap) {
  ScratchDir dir;
  ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                               {{"war3map.j", "script"}, {"war3map.doo", doodadsFile()}}, true,
                               true));
  ASSERT_EQ(runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path()).status, 0);
  std::filesystem::create_directories(dir.file("u/war3mapImported"));
  dir.write("u/war3mapImported/new.mdx", "MDLXnew model");
  // The new file is named just before .endMap, with its flags given in hexadecimal.
  dir.write("u/w3text-map.txt",
            replaced(dir.read("u/w3text-map.txt"), ".endMap",
                     ".file \"war3mapImported\\new.mdx\" flags 0x80000200\r\n.endMap"));
  ProgramRun pack = runProgram("w3text", {"pack", "u", "back.w3x"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;
  EXPECT_EQ(pack.stdErr, "");
  std::vector<ListedFile> files = listArchive(dir.file("back.w3x"));
  auto added = std::find_if(files.begin(), files.end(), [](const ListedFile& file) {
    return file.name == "war3mapImported\\new.mdx";
  });
  ASSERT_NE(added, files.end());
  EXPECT_EQ(added->bytes, "MDLXnew model");
  // The new name is appended to the unpacked (listfile), with a CRLF ending.
  EXPECT_EQ(archivedFile(dir.file("back.w3x"), "(listfile)"),
            dir.read("u/(listfile)") + "war3mapImported\\new.mdx\r\n");
  EXPECT_EQ(added->flags, 0x80000200u);
  std::vector<ListedFile> before = listArchive(dir.file("m.w3x"));
  // The rebuilt archive holds exactly one entry more.
  ASSERT_EQ(files.size(), before.size() + 1);
  for (const ListedFile& file : before) {
    if (file.name[0] == '(') continue;  // the list and checksums hold the new file
    EXPECT_TRUE(std::find(files.begin(), files.end(), file) != files.end()) << file.name;
  }
}

// A (listfile) that lacks the name of a file w3text knows otherwise
// (war3map.j, one of the editors' names) comes back byte for byte from a
// plain unpack and pack, with no name added.
TEST(MapCommands, TheListfileComesBackAsItWas) {
  ScratchDir dir;
  ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                               {{"war3map.j", "script"}, {"war3map.w3e", "terrain"}}, true, true));
  ASSERT_EQ(runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path()).status, 0);
  // Only war3map.j's line is taken out; the assertion after this checks that the text changed.
  const std::string listfile = replaced(dir.read("u/(listfile)"), "war3map.j\r\n", "");
  ASSERT_NE(listfile, dir.read("u/(listfile)"));
  dir.write("u/(listfile)", listfile);
  // a.w3x lacks the name in its (listfile); b.w3x is its plain unpack and
  // pack.
  ProgramRun pack = runProgram("w3text", {"pack", "u", "a.w3x"}, dir.path());
  ASSERT_EQ(pack.status, 0) << pack.stdErr;
  ASSERT_EQ(runProgram("w3text", {"unpack", "a.w3x", "v"}, dir.path()).status, 0);
  // war3map.j is still found and unpacked, though no list names it.
  EXPECT_TRUE(dir.exists("v/war3map.j"));
  ASSERT_EQ(runProgram("w3text", {"pack", "v", "b.w3x"}, dir.path()).status, 0);
  // Neither the first pack nor the second adds war3map.j back to the (listfile).
  EXPECT_EQ(archivedFile(dir.file("a.w3x"), "(listfile)"), listfile);
  EXPECT_EQ(archivedFile(dir.file("b.w3x"), "(listfile)"), listfile);
}

// A hash table that the archive library does not make (not a power of
// two, or larger than it makes), or that is too small for the files: pack
// makes one for the files, says so, and every file comes back.
TEST(MapCommands, AHashTableOfASizeTheLibraryDoesNotMake) {
  // Two sizes pack cannot build, and one too small for the archive's files; each must give its own
  // warning.
  struct Case {
    const char* size;
    std::string warning;
  } cases[] = {
      {"24",
       "the archive library makes no hash table of 24 entries, the original's size (only "
       "powers of two up to 524288)"},
      {"1048576",
       "the archive library makes no hash table of 1048576 entries, the original's "
       "size (only powers of two up to 524288)"},
      {"2", "the files are more than the original hash table of 2 entries holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ScratchDir dir;
    ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                                 {{"war3map.j", "script"}, {"war3map.w3e", "terrain"}}, true,
                                 true));
    ASSERT_EQ(runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path()).status, 0);
    // The unpacked map text holds "hashTable 32 "; the size in it is replaced per case.
    dir.write("u/w3text-map.txt", replaced(dir.read("u/w3text-map.txt"), "hashTable 32 ",
                                           std::string("hashTable ") + c.size + " "));
    ProgramRun pack = runProgram("w3text", {"pack", "u", "back.w3x"}, dir.path());
    ASSERT_EQ(pack.status, 0) << pack.stdErr;
    EXPECT_EQ(pack.stdErr, "w3text: back.w3x: " + c.warning + "; their slots are not kept\n");
    uint32_t tableSize = 0;
    std::vector<ListedFile> after = listArchive(dir.file("back.w3x"), {}, &tableSize);
    // Every case rebuilds a table of 4 entries.
    EXPECT_EQ(tableSize, 4u);
    std::vector<ListedFile> before = listArchive(dir.file("m.w3x"));
    ASSERT_EQ(after.size(), before.size());
    // Only names and bytes are compared, since the slots are not kept.
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].name, before[i].name);
      EXPECT_EQ(after[i].bytes, before[i].bytes) << before[i].name;
    }
  }
}

TEST(MapCommands, UnpackRefusesAFolderThatIsNotEmpty) {
  ScratchDir dir;
  fs::create_directories(dir.file("map"));
  fs::create_directories(dir.file("u"));
  dir.write("map/war3map.j", "script");
  dir.write("u/notes.txt", "mine");
  // The target holds notes.txt, so unpack refuses before writing anything: stdout stays empty and
  // the scratch folder still holds only map and u.
  ProgramRun run = runProgram("w3text", {"unpack", "map", "u"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stdErr, "w3text: u: the folder is not empty; give --force to unpack into it\n");
  EXPECT_EQ(run.stdOut, "");
  EXPECT_EQ(filesIn(dir.file("u")), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"map", "u"}));
}

// --force writes into the folder, removes what the earlier unpack wrote
// and this map no longer has, and leaves everything else alone.
TEST(MapCommands, UnpackWithForceReplacesWhatAnEarlierUnpackWrote) {
  ScratchDir dir;
  fs::create_directories(dir.file("old/war3mapImported"));
  dir.write("old/war3map.j", "old script");
  dir.write("old/war3mapImported/gone.mdx", "gone");
  dir.write("old/war3map.doo", doodadsFile());
  // The first unpack writes war3map.j, war3mapImported/gone.mdx, war3map.doo's Doodads.txt and
  // w3text-map.txt into repo.
  ASSERT_EQ(runProgram("w3text", {"unpack", "old", "repo"}, dir.path()).status, 0);
  fs::create_directories(dir.file("repo/.git"));
  dir.write("repo/.git/config", "kept");
  dir.write("repo/notes.txt", "kept");
  fs::create_directories(dir.file("new"));
  dir.write("new/war3map.j", "new script");

  ProgramRun run = runProgram("w3text", {"unpack", "new", "repo", "--force"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.stdErr;
  // Files of the earlier unpack that the new map lacks are gone; .git and notes.txt, which unpack
  // did not write, are kept.
  EXPECT_EQ(filesIn(dir.file("repo")),
            (std::vector<std::string>{".git", "notes.txt", "w3text-map.txt", "war3map.j"}));
  EXPECT_EQ(dir.read("repo/war3map.j"), "new script");
  EXPECT_EQ(dir.read("repo/.git/config"), "kept");
}

// --force writes and removes nothing through a link in DIR: the folder
// war3mapImported there, a link to a folder outside, would take the files
// written or removed under it out of DIR.
TEST(MapCommands, UnpackWithForceGoesThroughNoLink) {
  const std::string refused =
      "w3text: repo/war3mapImported: it is a link; w3text writes and removes nothing through a "
      "link in the folder it unpacks into\n";
  struct Case {
    // With "" the new map's war3mapImported folder is empty.
    std::string file;  // the new map's file besides war3map.j, or ""
    int status;
    std::string stdErr;
  } cases[] = {
      {"", 0, ""},  // the earlier war3mapImported/gone.mdx is not removed
      {"war3mapImported/new.mdx", 1, refused},
      {"war3mapImported/gone.mdx", 1, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    fs::create_directories(dir.file("old/war3mapImported"));
    dir.write("old/war3map.j", "old script");
    dir.write("old/war3mapImported/gone.mdx", "gone");
    ASSERT_EQ(runProgram("w3text", {"unpack", "old", "repo"}, dir.path()).status, 0);
    // The unpacked war3mapImported folder is replaced by a link to outside, whose gone.mdx holds
    // "mine", so any write or removal through the link shows there.
    fs::remove_all(dir.file("repo/war3mapImported"));
    fs::create_directories(dir.file("outside"));
    dir.write("outside/gone.mdx", "mine");
    fs::create_directory_symlink("../outside", dir.file("repo/war3mapImported"));
    fs::create_directories(dir.file("new/war3mapImported"));
    dir.write("new/war3map.j", "new script");
    if (!c.file.empty()) dir.write("new/" + c.file, "new model");

    // Whether or not the run is refused, outside must keep its one file unchanged and the link
    // must stay.
    ProgramRun run = runProgram("w3text", {"unpack", "new", "repo", "--force"}, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.stdErr, c.stdErr);
    EXPECT_EQ(filesIn(dir.file("outside")), std::vector<std::string>{"gone.mdx"});
    EXPECT_EQ(dir.read("outside/gone.mdx"), "mine");
    EXPECT_TRUE(fs::is_symlink(dir.file("repo/war3mapImported")));
  }
}

// Neither command writes into what it reads, under any spelling of it.
TEST(MapCommands, NothingIsWrittenIntoTheSource) {
  ScratchDir dir;
  fs::create_directories(dir.file("map/sub"));
  dir.write("map/war3map.doo", doodadsFile());
  ASSERT_EQ(runProgram("w3text", {"unpack", "map", "u"}, dir.path()).status, 0);
  std::map<std::string, std::string> map = folderContents(dir.file("map"));
  std::map<std::string, std::string> unpacked = folderContents(dir.file("u"));
  // Each case targets the source under another spelling: a folder inside it, a path resolving to
  // it through "..", an archive inside the unpacked folder, or the same folder as "./u".
  const std::string never = "; w3text never writes into ";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"unpack", "map", "map/sub/u"},
       "w3text: map/sub/u: it overlaps the map folder map" + never + "the map it reads\n"},
      {{"unpack", "map/sub/..", "map", "--force"},
       "w3text: map: it overlaps the map folder map/sub/.." + never + "the map it reads\n"},
      {{"pack", "u", "u/back.w3x"},
       "w3text: u/back.w3x: it overlaps the folder u" + never + "the folder it packs\n"},
      {{"pack", "u", "./u", "--force"},
       "w3text: ./u: it overlaps the folder u" + never + "the folder it packs\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runProgram("w3text", c.args, dir.path());
    // c.args[2] is the target of each case.
    EXPECT_EQ(run.status, 1) << c.args[2];
    EXPECT_EQ(run.stdErr, c.message);
    // Both folders are compared whole, so any file written or removed in them fails the case.
    EXPECT_TRUE(folderContents(dir.file("map")) == map) << c.args[2];
    EXPECT_TRUE(folderContents(dir.file("u")) == unpacked) << c.args[2];
  }
}

// A pack that fails leaves no archive and no temporary file, and an
// earlier archive of that name as it was.
TEST(MapCommands, AFailedPackLeavesNoArchive) {
  ScratchDir dir;
  fs::create_directories(dir.file("map"));
  dir.write("map/war3map.doo", doodadsFile());
  ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                               {{"war3map.doo", doodadsFile()}, {"war3map.j", "script"}}, true,
                               true));
  ASSERT_EQ(runProgram("w3text", {"unpack", "m.w3x", "u"}, dir.path()).status, 0);
  // An angle that is not a number makes pack fail while converting Doodads.txt.
  dir.write("u/Doodads.txt", replaced(dir.read("u/Doodads.txt"), "angle 0.500000", "angle abc"));
  // The top-level names before any pack; every failed pack must leave exactly these.
  std::vector<std::string> before = filesIn(dir.path());

  ProgramRun fresh = runProgram("w3text", {"pack", "u", "out.w3x"}, dir.path());
  EXPECT_EQ(fresh.status, 1);
  // The message starts with the text file, its line and the field that fails.
  EXPECT_EQ(fresh.stdErr.rfind("w3text: u/Doodads.txt: line 9: tree 1: angle: abc is not a real "
                               "number\n", 0),
            0u)
      << fresh.stdErr;
  EXPECT_EQ(filesIn(dir.path()), before);

  std::string earlier = readFile(dir.file("m.w3x"));
  // Packing over an existing archive that fails leaves its bytes unchanged and no other file
  // beside it.
  ProgramRun over = runProgram("w3text", {"pack", "u", "m.w3x"}, dir.path());
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(filesIn(dir.path()), before);
  EXPECT_EQ(readFile(dir.file("m.w3x")), earlier);

  dir.write("u/Doodads.txt", doodadsText());
  // With the text good again, a file w3text-map.txt names but the folder lacks makes pack fail
  // with the read error.
  fs::remove(dir.file("u/war3map.j"));
  ProgramRun missing = runProgram("w3text", {"pack", "u", "out.w3x"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.stdErr, "w3text: u/war3map.j: cannot read the file: No such file or directory\n");
  EXPECT_EQ(filesIn(dir.path()), before);
}

TEST(MapCommands, PackIntoAFolder) {
  ScratchDir dir;
  fs::create_directories(dir.file("map"));
  dir.write("map/war3map.doo", doodadsFile());
  ASSERT_EQ(runProgram("w3text", {"unpack", "map", "u"}, dir.path()).status, 0);
  dir.write("u/stray.mdx", "not in the list");
  fs::create_directories(dir.file("back"));
  dir.write("back/earlier", "earlier");

  // stray.mdx gets a warning only; the refusal comes from back holding a file already.
  ProgramRun refused = runProgram("w3text", {"pack", "u", "back"}, dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.stdErr,
            "w3text: u/stray.mdx: not named in w3text-map.txt, so not packed\n"
            "w3text: back: the folder is not empty; give --force to replace it\n");
  EXPECT_EQ(refused.stdOut, "");
  EXPECT_EQ(filesIn(dir.file("back")), std::vector<std::string>{"earlier"});

  ProgramRun forced = runProgram("w3text", {"pack", "u", "back", "--force"}, dir.path());
  EXPECT_EQ(forced.status, 0) << forced.stdErr;
  // With --force, back is replaced by the map's files, and its earlier file is gone.
  EXPECT_EQ(forced.stdOut, "u: 1 files into back, 1 of them from text\n");
  EXPECT_TRUE(folderContents(dir.file("back")) == folderContents(dir.file("map")));
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"back", "map", "u"}));

  // A folder unpacked from a map folder has no header, so it can be packed only into a folder.
  ProgramRun archive = runProgram("w3text", {"pack", "u", "x.w3x"}, dir.path());
  EXPECT_EQ(archive.status, 1);
  EXPECT_EQ(archive.stdErr,
            "w3text: x.w3x: u holds a folder of map files, which has no map header to make an "
            "archive of; pack it into a folder (a name without .w3x or .w3m)\n");
}

TEST(MapCommands, CheckTakesArchivesAndFolders) {
  ScratchDir dir;
  fs::create_directories(dir.file("map"));
  dir.write("map/war3map.doo", doodadsFile());
  dir.write("map/war3mapUnits.doo", doodadsFile().substr(0, 30));
  ASSERT_TRUE(writeTestArchive(dir.file("m.w3x"), kMapHeader,
                               {{"war3map.j", "script"}, {"war3map.doo", doodadsFile()}}, true,
                               false));
  ProgramRun good = runProgram("w3text", {"check", "m.w3x"}, dir.path());
  EXPECT_EQ(good.status, 0) << good.stdErr;
  // Only war3map.doo is reported; war3map.j gets no line on stdout.
  EXPECT_EQ(good.stdOut, "m.w3x/war3map.doo: Doodads version 8, subversion 11, skins no: survives\n");

  ProgramRun folder = runProgram("w3text", {"check", "map"}, dir.path());
  // The truncated war3mapUnits.doo fails, so the status is 1 even though war3map.doo survives.
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.stdOut, "map/war3map.doo: Doodads version 8, subversion 11, skins no: survives\n");
  EXPECT_EQ(folder.stdErr.rfind("w3text: map/war3mapUnits.doo: ", 0), 0u) << folder.stdErr;

  dir.write("bad.w3x", "not an archive");
  ProgramRun notArchive = runProgram("w3text", {"check", "bad.w3x"}, dir.path());
  EXPECT_EQ(notArchive.status, 1);
  // A file named as an archive whose bytes are not one fails to open, with status 1.
  EXPECT_EQ(notArchive.stdErr,
            "w3text: bad.w3x: cannot open the archive: it is not an archive, or a damaged one\n");
}

TEST(MapCommands, TheCommandLine) {
  ScratchDir dir;
  ProgramRun help = runProgram("w3text", {"--help"}, dir.path());
  EXPECT_NE(help.stdOut.find("unpack"), std::string::npos);
  EXPECT_NE(help.stdOut.find("pack"), std::string::npos);
  ProgramRun unpackHelp = runProgram("w3text", {"unpack", "--help"}, dir.path());
  EXPECT_EQ(unpackHelp.status, 0);
  EXPECT_NE(unpackHelp.stdOut.find("Usage: w3text unpack [OPTIONS] MAP DIR"), std::string::npos)
      << unpackHelp.stdOut;
  EXPECT_NE(unpackHelp.stdOut.find("--force"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"unpack"}, "MAP is required"},
      {{"unpack", "m.w3x"}, "DIR is required"},
      {{"pack", "u"}, "MAP is required"},
      {{"pack", "u", "m.w3x", "extra"}, "not expected: extra"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runProgram("w3text", c.args, dir.path());
    // Usage errors end with status 2; a failed command, as below, with status 1.
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.stdErr.find(c.message), std::string::npos) << run.stdErr;
  }
  ProgramRun noMap = runProgram("w3text", {"pack", "nowhere", "m.w3x"}, dir.path());
  EXPECT_EQ(noMap.status, 1);
  EXPECT_EQ(noMap.stdErr,
            "w3text: nowhere: cannot read its w3text-map.txt: No such file or directory; pack "
            "takes a folder that w3text unpack wrote\n");
  // No failed command leaves anything in the scratch folder.
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

}  // namespace
