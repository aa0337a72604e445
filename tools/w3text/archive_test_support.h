// For the tests of map archives: archives built and read directly through
// StormLib, so that w3text's own reading and writing are judged by the
// library rather than by themselves.
#ifndef TOOLS_W3TEXT_ARCHIVE_TEST_SUPPORT_H_
#define TOOLS_W3TEXT_ARCHIVE_TEST_SUPPORT_H_

#include <StormLib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support.h"

// The archives of whole maps beside the corpus; "" when absent.
inline std::string sharedArchivesDir() {
  std::string corpus = corpusMap("");
  return corpus.empty() || !fileExists(corpus + "../archives") ? "" : corpus + "../archives";
}

// The .w3x and .w3m files of sharedArchivesDir(), sorted.
inline std::vector<std::string> sharedArchives() {
  std::vector<std::string> names;
  std::string dir = sharedArchivesDir();
  if (dir.empty()) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".w3x") || name.ends_with(".w3m")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct TestArchiveFile {
  std::string name;
  std::string bytes;
  uint32_t flags = MPQ_FILE_COMPRESS;
  uint16_t locale = 0;
};

// An archive at path behind prefix (a multiple of 512 bytes), with the
// files in this order; with or without the library's (listfile) and
// (attributes).
inline bool writeTestArchive(const std::string& path, const std::string& prefix,
                             const std::vector<TestArchiveFile>& files, bool listfile,
                             bool attributes) {
  writeFile(path, prefix);
  SFILE_CREATE_MPQ create{};
  create.cbSize = sizeof create;
  create.dwMpqVersion = MPQ_FORMAT_VERSION_1;
  create.dwFileFlags1 = listfile ? MPQ_FILE_DEFAULT_INTERNAL : 0;
  create.dwFileFlags2 = attributes ? MPQ_FILE_DEFAULT_INTERNAL : 0;
  create.dwAttrFlags = attributes ? MPQ_ATTRIBUTE_CRC32 | MPQ_ATTRIBUTE_FILETIME : 0;
  create.dwSectorSize = 4096;
  create.dwMaxFileCount = 30;
  HANDLE archive = nullptr;
  if (!SFileCreateArchive2(path.c_str(), &create, &archive)) return false;
  bool good = true;
  for (const TestArchiveFile& file : files) {
    HANDLE handle = nullptr;
    good = good &&
           SFileCreateFile(archive, file.name.c_str(), 0x01d4d5e6047041acULL,
                           static_cast<DWORD>(file.bytes.size()), file.locale, file.flags, &handle);
    good = good && (file.bytes.empty() ||
                    SFileWriteFile(handle, file.bytes.data(), static_cast<DWORD>(file.bytes.size()),
                                   MPQ_COMPRESSION_ZLIB));
    good = good && SFileFinishFile(handle);
  }
  return SFileCloseArchive(archive) && good;
}

// A file of an archive as the library gives it.
struct ListedFile {
  std::string name;  // the library's numbered name when no list names it
  uint32_t slot = 0;
  uint32_t block = 0;
  uint32_t nameA = 0;
  uint32_t nameB = 0;
  uint32_t flags = 0;
  uint32_t locale = 0;
  std::string bytes;
  bool operator==(const ListedFile&) const = default;
};

inline std::string readArchivedFile(HANDLE archive, const std::string& name, bool* found) {
  HANDLE handle = nullptr;
  *found = SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &handle);
  if (!*found) return "";
  std::string bytes(SFileGetFileSize(handle, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) SFileReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  SFileCloseFile(handle);
  return bytes;
}

// Every file of the archive at path, in block order; hashTableSize set
// when given. Names come from the archive's (listfile) and extraNames.
inline std::vector<ListedFile> listArchive(const std::string& path,
                                           const std::vector<std::string>& extraNames = {},
                                           uint32_t* hashTableSize = nullptr) {
  std::vector<ListedFile> files;
  HANDLE archive = nullptr;
  if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive)) return files;
  if (!extraNames.empty()) {
    ScratchDir scratch;
    std::string text;
    for (const std::string& name : extraNames) text += name + "\r\n";
    scratch.write("names", text);
    SFileAddListFile(archive, scratch.file("names").c_str());
  }
  DWORD needed = 0;
  SFileGetFileInfo(archive, SFileMpqHashTable, nullptr, 0, &needed);
  std::vector<TMPQHash> table(needed / sizeof(TMPQHash));
  SFileGetFileInfo(archive, SFileMpqHashTable, table.data(), needed, &needed);
  if (hashTableSize) *hashTableSize = static_cast<uint32_t>(table.size());
  SFILE_FIND_DATA found;
  HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
  for (bool more = search != nullptr; more; more = SFileFindNextFile(search, &found)) {
    ListedFile file;
    file.name = found.cFileName;
    file.slot = found.dwHashIndex;
    file.block = found.dwBlockIndex;
    file.nameA = table[file.slot].dwName1;
    file.nameB = table[file.slot].dwName2;
    file.flags = found.dwFileFlags;
    file.locale = found.lcLocale;
    bool read = false;
    file.bytes = readArchivedFile(archive, file.name, &read);
    files.push_back(std::move(file));
  }
  if (search) SFileFindClose(search);
  SFileCloseArchive(archive);
  std::sort(files.begin(), files.end(),
            [](const ListedFile& a, const ListedFile& b) { return a.block < b.block; });
  return files;
}

#endif  // TOOLS_W3TEXT_ARCHIVE_TEST_SUPPORT_H_
