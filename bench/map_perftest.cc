// Speed and memory of w3text unpack and pack on whole maps.
//
//   map_perftest [bin-dir [archives-dir [corpus-dir]]]
//
// Two maps, each unpacked into a fresh folder and packed again into an
// archive, both commands run as processes of their own:
//
// - the largest archive of archives-dir (../shared/archives by default);
// - a generated map of about 10 MB of editor files: a war3map.doo of
//   160,000 trees (8.6 MB) and the editor files of the corpus map
//   reforged-132-mcfc (about 2 MB of units, object tables, triggers and
//   strings; left out when the corpus is absent), with a 1 MB terrain file
//   that stays binary.
//
// For each run it prints the wall time, the processor time (which tells
// more on a busy machine) and the peak resident memory, beside the size of
// the map and of its largest single file: the memory must stay bounded by
// the largest file, not grow with the map. It checks through StormLib that
// the packed archive holds every file of the original with the same bytes,
// and removes its folder.
//
// Exit status: 0 when every map comes back file for file and the peak
// memory of every run stays under 16 MB plus twice the largest file, 2 when
// the maps come back but memory does not, 1 otherwise.
#include <StormLib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

#ifndef W3TEXT_BIN_DIR
#define W3TEXT_BIN_DIR "bin"
#endif
#ifndef W3TEXT_ARCHIVES_DIR
#define W3TEXT_ARCHIVES_DIR "../shared/archives"
#endif
#ifndef W3TEXT_CORPUS_DIR
#define W3TEXT_CORPUS_DIR "../shared/corpus"
#endif

namespace fs = std::filesystem;

namespace {

constexpr long kBaseMemoryKiB = 16 * 1024;
constexpr int kTrees = 160000;
constexpr char kCorpusMap[] = "reforged-132-mcfc";

std::string readWhole(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    std::fclose(file);
  }
  return bytes;
}

struct MapFile {
  std::string name;
  std::string bytes;
};

bool writeArchive(const std::string& path, const std::vector<MapFile>& files) {
  std::string header = std::string("HM3W\0\0\0\0Generated\0", 18);
  header.resize(512, '\0');
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(header.data(), 1, header.size(), file);
    std::fclose(file);
  }
  SFILE_CREATE_MPQ create{};
  create.cbSize = sizeof create;
  create.dwMpqVersion = MPQ_FORMAT_VERSION_1;
  create.dwFileFlags1 = MPQ_FILE_DEFAULT_INTERNAL;
  create.dwFileFlags2 = MPQ_FILE_DEFAULT_INTERNAL;
  create.dwAttrFlags = MPQ_ATTRIBUTE_CRC32 | MPQ_ATTRIBUTE_FILETIME;
  create.dwSectorSize = 4096;
  create.dwMaxFileCount = 62;
  HANDLE archive = nullptr;
  if (!SFileCreateArchive2(path.c_str(), &create, &archive)) return false;
  bool good = true;
  for (const MapFile& file : files) {
    HANDLE handle = nullptr;
    good = good && SFileCreateFile(archive, file.name.c_str(), 0,
                                   static_cast<DWORD>(file.bytes.size()), 0, MPQ_FILE_COMPRESS,
                                   &handle) &&
           SFileWriteFile(handle, file.bytes.data(), static_cast<DWORD>(file.bytes.size()),
                          MPQ_COMPRESSION_ZLIB) &&
           SFileFinishFile(handle);
  }
  return SFileCloseArchive(archive) && good;
}

// The generated map; its editor files' total size in *editorBytes.
bool writeGeneratedMap(const std::string& path, const std::string& corpus, uint64_t* editorBytes) {
  std::vector<MapFile> files;
  // Skins: the corpus map's war3map.w3i is one of game 1.32.
  files.push_back({"war3map.doo", generatedDoodads({kTrees, 0, true, true})});
  std::string map = corpus + "/" + kCorpusMap;
  if (fs::is_directory(map)) {
    for (const auto& entry : fs::directory_iterator(map)) {
      std::string name = entry.path().filename().string();
      if (name != "war3map.doo") files.push_back({name, readWhole(entry.path().string())});
    }
  }
  *editorBytes = 0;
  for (const MapFile& file : files) *editorBytes += file.bytes.size();
  std::string terrain(1 << 20, '\0');
  for (std::size_t i = 0; i < terrain.size(); ++i) terrain[i] = static_cast<char>((i * 7) >> 5);
  files.push_back({"war3map.w3e", terrain});
  return writeArchive(path, files);
}

// Every file of an archive (by its (listfile)) by its size and a hash of
// its bytes, read a block at a time; the largest file's size.
struct ListedFile {
  std::string name;
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const ListedFile&) const = default;
};

struct Listing {
  std::vector<ListedFile> files;
  uint64_t largest = 0;
};

Listing listArchive(const std::string& path) {
  Listing listing;
  HANDLE archive = nullptr;
  if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive)) return listing;
  SFILE_FIND_DATA found;
  HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
  static char block[1 << 16];
  for (bool more = search != nullptr; more; more = SFileFindNextFile(search, &found)) {
    HANDLE handle = nullptr;
    ListedFile file{found.cFileName, 0, 0xcbf29ce484222325u};  // FNV-1a
    if (SFileOpenFileEx(archive, file.name.c_str(), SFILE_OPEN_FROM_MPQ, &handle)) {
      DWORD got = 0;
      while (SFileReadFile(handle, block, sizeof block, &got, nullptr) || got > 0) {
        for (DWORD i = 0; i < got; ++i) {
          file.hash = (file.hash ^ static_cast<unsigned char>(block[i])) * 0x100000001b3u;
        }
        file.size += got;
        if (got < sizeof block) break;
      }
      SFileCloseFile(handle);
    }
    listing.largest = std::max(listing.largest, file.size);
    listing.files.push_back(std::move(file));
  }
  if (search) SFileFindClose(search);
  SFileCloseArchive(archive);
  std::sort(listing.files.begin(), listing.files.end(),
            [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
  return listing;
}

void report(const char* what, const Measure& m, long limitKiB, bool* met) {
  bool small = m.peakKiB < limitKiB;
  std::printf("  %-7s wall %6.3f s  cpu %6.3f s  peak %7ld KiB (bound %ld KiB: %s)\n", what,
              m.seconds, m.cpuSeconds, m.peakKiB, limitKiB, small ? "met" : "MISSED");
  if (!small) *met = false;
}

// Unpacks and packs the map; 0, 1 or 2 as the program's exit status.
int measureMap(const std::string& w3text, const std::string& title, const std::string& map,
               const std::string& dir) {
  Listing original = listArchive(map);
  std::error_code ignored;
  std::printf("%s: %ju bytes, %zu files, the largest %ju bytes\n", title.c_str(),
              static_cast<uintmax_t>(fs::file_size(map, ignored)), original.files.size(),
              static_cast<uintmax_t>(original.largest));
  std::string unpacked = dir + "/unpacked";
  std::string back = dir + "/back.w3x";
  Measure unpack = runMeasured({w3text, "unpack", map, unpacked}, true);
  Measure pack;
  if (unpack.ok) pack = runMeasured({w3text, "pack", unpacked, back}, true);
  if (!unpack.ok || !pack.ok) return 1;
  long limit = kBaseMemoryKiB + static_cast<long>(2 * original.largest / 1024);
  bool met = true;
  report("unpack", unpack, limit, &met);
  report("pack", pack, limit, &met);
  bool same = !original.files.empty() && listArchive(back).files == original.files;
  std::printf("  round trip: %s\n", same ? "every file with the same bytes" : "DIFFERS");
  fs::remove_all(unpacked, ignored);
  fs::remove(back, ignored);
  return !same ? 1 : met ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string binDir = argc > 1 ? argv[1] : W3TEXT_BIN_DIR;
  std::string archives = fs::path(argc > 2 ? argv[2] : W3TEXT_ARCHIVES_DIR).lexically_normal().string();
  std::string corpus = argc > 3 ? argv[3] : W3TEXT_CORPUS_DIR;
  std::string w3text = binDir + "/w3text";

  const std::string dir = makeScratchFolder("map_perftest");
  if (dir.empty()) return 1;
  int status = 0;

  std::string largest;
  std::error_code error;
  uintmax_t largestSize = 0;
  for (const auto& entry : fs::directory_iterator(archives, error)) {
    std::string path = entry.path().string();
    if ((path.ends_with(".w3x") || path.ends_with(".w3m")) && entry.file_size() > largestSize) {
      largest = path;
      largestSize = entry.file_size();
    }
  }
  if (largest.empty()) {
    std::printf("no archive in %s\n", archives.c_str());
  } else {
    status = std::max(status, measureMap(w3text, largest, largest, dir));
  }

  std::string generated = dir + "/generated.w3x";
  uint64_t editorBytes = 0;
  if (!writeGeneratedMap(generated, corpus, &editorBytes)) {
    std::fprintf(stderr, "cannot write %s\n", generated.c_str());
    status = 1;
  } else {
    std::string title = "generated map (" + std::to_string(editorBytes) + " bytes of editor files)";
    int generatedStatus = measureMap(w3text, title, generated, dir);
    status = generatedStatus == 1 || status == 1 ? 1 : std::max(status, generatedStatus);
  }
  fs::remove_all(dir, error);
  return status;
}
