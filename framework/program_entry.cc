/*
 * Builds the help text, picks and opens the program's files and reports close failures, all for
 * the runConverter template. The usage text comes entirely from ProgramSettings. A third file
 * exists when files[2].defaultPath is set, and kFilter adds one more command-line form.
 * openProgramFiles and closeProgramFiles share OpenedFiles, whose paths and modes let the close
 * step name the output that failed.
 */
#include "framework/program_entry.h"

#include <cctype>
#include <cstring>

#include "framework/version.h"

namespace {

bool isTextMode(const char* mode) { return std::strchr(mode, 'b') == nullptr; }

// How the usage names a file: TEXT, or a binary file's extension in capitals.
std::string placeholder(const ProgramFile& file) {
  // With defaultPath war3map.imp and mode rb the result is IMP; any mode without b gives TEXT.
  if (isTextMode(file.mode)) return "TEXT";
  const char* dot = std::strrchr(file.defaultPath, '.');
  std::string name = dot ? dot + 1 : file.defaultPath;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// "  NAME    " : the start of a line of the file list.
std::string listed(const std::string& name) {
  std::string line = "  " + name;
  // Pads the name to seven columns after the two-space indent, with at least one blank: TEXT gets
  // three blanks, FILTER one.
  line.append(name.size() < 7 ? 7 - name.size() : 1, ' ');
  return line;
}

}  // namespace

std::string converterUsage(const std::string& program, const ProgramSettings& settings) {
  // A null third defaultPath marks a two-file converter.
  int count = settings.files[2].defaultPath ? 3 : 2;
  bool filter = settings.form == ProgramSettings::kFilter;
  std::string forms;
  for (int i = 0; i < count; ++i) {
    if (i > 0) forms += ' ';
    forms += placeholder(settings.files[i]);
  }
  if (filter) forms += " [FILTER]";

  std::string usage = "Usage: " + program + " [" + forms + "]\n";
  usage += "       " + program + " -h | --help | --version\n\n";
  for (int i = 0; i < count; ++i) {
    const ProgramFile& file = settings.files[i];
    // Only the mode's first letter decides between read and written.
    bool read = file.mode[0] == 'r';
    usage += listed(placeholder(file)) + "the file " + (read ? "read" : "written");
    if (file.optional) usage += read ? " when present" : " when it can be created";
    usage += ", " + std::string(file.defaultPath) + " by default\n";
  }
  if (filter) {
    usage += listed("FILTER") + "any text: switches filter mode on, which ";
    // The description of filter mode depends on whether the first file is opened as text or as
    // binary.
    usage += isTextMode(settings.files[0].mode)
                 ? "skips every .mod line\n"
                   "         (each unit is written without modifications)\n"
                 : "writes only the\n"
                   "         string values that begin with TRIGSTR_\n";
  }
  usage += "\n";
  if (filter) {
    usage += "With two or three arguments the first two are the files; with any other\n";
  } else {
    usage += std::string("With exactly ") + (count == 3 ? "three" : "two") +
             " arguments they are the files; with any other\n";
  }
  usage += "number the default files in the current folder are used.\n";
  return usage;
}

std::optional<int> answerHelpRequest(int argc, char** argv, const ProgramSettings& settings) {
  if (argc != 2) return std::nullopt;
  std::string argument = argv[1];
  bool help = argument == "-h" || argument == "--help";
  if (!help && argument != "--version") return std::nullopt;
  const char* slash = std::strrchr(argv[0], '/');
  std::string program = slash ? slash + 1 : argv[0];
  std::string answer = help ? converterUsage(program, settings)
                            : program + " " + kW3TextVersion + "\n";
  std::fwrite(answer.data(), 1, answer.size(), stdout);
  // Status 1 when the text could not reach standard output; this is checked after an explicit
  // flush.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

OpenedFiles openProgramFiles(int argc, char** argv, const ProgramSettings& settings) {
  OpenedFiles files;
  files.count = settings.files[2].defaultPath ? 3 : 2;
  int arguments = argc - 1;
  bool usePaths;
  if (files.count == 3) {
    // With three files filter mode is never set; any argument count other than three uses the
    // defaults.
    usePaths = arguments == 3;
  } else {
    // Filter mode needs three arguments on a two-file kFilter program; the third argument's text
    // is never read.
    files.filterMode = settings.form == ProgramSettings::kFilter && arguments == 3;
    usePaths = arguments == 2 || files.filterMode;
  }
  for (int i = 0; i < files.count; ++i) {
    const ProgramFile& file = settings.files[i];
    const char* path = usePaths ? argv[i + 1] : file.defaultPath;
    files.paths[i] = path;
    files.modes[i] = file.mode;
    files.streams[i] = std::fopen(path, file.mode);
    // An optional file that fails to open stays nullptr, and the loop goes on.
    if (files.streams[i] || file.optional) continue;
    std::fprintf(stderr, "Failed to open %s!\n", path);
    // Only the streams opened before this one are closed before exiting.
    for (int j = 0; j < i; ++j) {
      if (files.streams[j]) std::fclose(files.streams[j]);
    }
    std::exit(1);
  }
  return files;
}

bool closeProgramFiles(const OpenedFiles& files) {
  bool good = true;
  for (int i = 0; i < files.count; ++i) {
    FILE* stream = files.streams[i];
    if (!stream) continue;
    // A stream error set earlier counts as a failure even when fclose succeeds; only files whose
    // mode starts with w are reported.
    bool failed = std::ferror(stream) != 0;
    if (std::fclose(stream) != 0) failed = true;
    // A full disk must not pass for a success.
    if (failed && files.modes[i][0] == 'w') {
      std::fprintf(stderr, "Failed to write %s!\n", files.paths[i]);
      good = false;
    }
  }
  return good;
}

void exitWithFailure(const VarnelException& failure) {
  std::fprintf(stderr, "%s\n", failure.message().c_str());
  std::exit(1);
}
