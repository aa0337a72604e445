/*
 * Tests the check command both through the program itself and through checkFile, using a doodads
 * kind whose toBinary is replaced so that it spoils the file it makes. The first test checks the
 * output streams, the exit status, and that nothing is written beside the inputs. The second
 * checks that each difference is reported at the changed byte's offset with its field, or as a
 * size difference when a byte is dropped or added.
 */
#include "tools/w3text/check_command.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/w3text/w3text_test_support.h"

namespace {

// Survivors on standard output, every other file a message; nothing is
// written beside the files.
TEST(CheckCommand, ReportsEachFileAndFailsUnlessAllSurvive) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("good"));
  std::filesystem::create_directories(dir.file("bad"));
  std::filesystem::create_directories(dir.file("tail"));
  dir.write("good/war3map.doo", doodadsFile(2));
  dir.write("good/war3mapUnits.doo", "");
  // Three extra bytes after a whole file still survive, shown as a note on the survives line.
  dir.write("tail/war3map.doo", doodadsFile() + "xyz");
  // A file cut to 30 bytes fails in toText, so its message is the conversion's own failure.
  dir.write("bad/war3map.doo", doodadsFile().substr(0, 30));
  dir.write("notes.txt", "");
  // Taken before the runs so that the last checks can show the command wrote nothing.
  std::vector<std::string> before = filesIn(dir.path());

  ProgramRun good = runProgram("w3text", {"check", "good/war3map.doo", "tail/war3map.doo"},
                               dir.path());
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.stdOut,
            "good/war3map.doo: Doodads version 8, subversion 11, skins no: survives\n"
            "tail/war3map.doo: Doodads version 8, subversion 11, skins no: survives "
            "(3 bytes after the last field)\n");
  EXPECT_EQ(good.stdErr, "");

  ProgramRun mixed = runProgram("w3text",
                                {"check", "bad/war3map.doo", "notes.txt", "good/war3map.doo",
                                 "missing/war3map.w3i"},
                                dir.path());
  // One failing file is enough for status 1, while the good file is still reported on standard
  // output.
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.stdOut,
            "good/war3map.doo: Doodads version 8, subversion 11, skins no: survives\n");
  EXPECT_EQ(mixed.stdErr,
            "w3text: bad/war3map.doo: offset 28 (0x1c): tree 1: loc, value 2: the file ends "
            "inside this field (Doodads version 8, subversion 11, skins no)\n"
            "w3text: notes.txt: unknown file kind: w3text converts " + knownBinaryNames() + "\n"
            "w3text: missing/war3map.w3i: cannot read the file: No such file or directory\n");
  EXPECT_EQ(filesIn(dir.path()), before);
  EXPECT_EQ(filesIn(dir.file("good")),
            (std::vector<std::string>{"war3map.doo", "war3mapUnits.doo"}));
  EXPECT_EQ(filesIn(dir.file("bad")), std::vector<std::string>{"war3map.doo"});
}

// The layouts give back every byte, so a difference needs a kind whose way
// back is broken: the doodads kind with its file changed after writing.
int64_t changedOffset = 0;
// Writes the real binary and then flips the low bit of the byte at changedOffset, so the first
// difference falls exactly there; the offset lives in a global because the toBinary pointer type
// has no room for it.
void changeAByte(const FileKind& kind, FILE* text, BinaryStreams binaries) {
  layout::convertToBinary(*kind.layout, text, binaries[0]);
  std::fseek(binaries[0], changedOffset, SEEK_SET);
  int byte = std::fgetc(binaries[0]);
  std::fseek(binaries[0], changedOffset, SEEK_SET);
  std::fputc(byte ^ 1, binaries[0]);
}
void dropTheLastByte(const FileKind& kind, FILE* text, BinaryStreams binaries) {
  layout::convertToBinary(*kind.layout, text, binaries[0]);
  std::fseek(binaries[0], 0, SEEK_END);
  // Cuts the made file one byte short, which gives a size difference rather than an offset.
  ASSERT_EQ(ftruncate(fileno(binaries[0]), std::ftell(binaries[0]) - 1), 0);
}
void addAByte(const FileKind& kind, FILE* text, BinaryStreams binaries) {
  layout::convertToBinary(*kind.layout, text, binaries[0]);
  std::fseek(binaries[0], 0, SEEK_END);
  // Appends a zero byte, making the made file one byte longer than the original.
  std::fputc(0, binaries[0]);
}

TEST(CheckCommand, ADifferenceNamesTheFieldAtItsOffset) {
  ScratchDir dir;
  dir.write("war3map.doo", doodadsFile(2));
  // The original's size, which the dropped-byte and added-byte messages quote.
  const std::string size = std::to_string(doodadsFile(2).size());
  const std::string lost = "does not survive the trip through text: ";
  struct Case {
    void (*toBinary)(const FileKind&, FILE*, BinaryStreams);
    int64_t offset;
    std::string detail;
  } cases[] = {
      {changeAByte, 0, lost + "the first difference is at offset 0 (0x0): the file ID"},
      {changeAByte, 36, lost + "the first difference is at offset 36 (0x24): tree 1: angle"},
      {changeAByte, 80, lost + "the first difference is at offset 80 (0x50): tree 2: loc, value 2"},
      {changeAByte, 120,
       lost + "the first difference is at offset 120 (0x78): special doodads: the count of "
              "special doodads"},
      {dropTheLastByte, 0, lost + "the file has " + size + " bytes, the one made from its text " +
                               std::to_string(doodadsFile(2).size() - 1)},
      {addAByte, 0, lost + "the file has " + size + " bytes, the one made from its text " +
                        std::to_string(doodadsFile(2).size() + 1)},
  };
  // Each case copies the real doodads kind and swaps only toBinary, so toText, fieldAt and the
  // description stay those of the real kind.
  for (const Case& c : cases) {
    FileKind kind = *kindOfBinary("war3map.doo");
    kind.toBinary = c.toBinary;
    changedOffset = c.offset;
    CheckResult result = checkFile(kind, dir.file("war3map.doo"));
    EXPECT_FALSE(result.survives);
    EXPECT_EQ(result.description, "Doodads version 8, subversion 11, skins no");
    EXPECT_EQ(result.detail, c.detail);
  }
  // All six runs left no temporary file beside the checked file.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"war3map.doo"});
}

}  // namespace
