#include "tools/w3text/convert_commands.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/layout_to_text.h"
#include "framework/message.h"
#include "framework/text_to_layout.h"
#include "tools/w3text/atomic_output.h"
#include "tools/w3text/file_kinds.h"
#include "tools/w3text/input_files.h"
#include "tools/w3text/map_context.h"
#include "tools/w3text/messages.h"
#include "tools/w3text/paths.h"

namespace {

// The outputs of one conversion, each under a temporary name until all
// are written.
class Outputs {
 public:
  // False after a message when an output is one of the inputs or cannot
  // be created.
  bool open(const std::vector<std::string>& paths, const std::vector<std::string>& inputs) {
    for (const std::string& path : paths) {
      for (const std::string& input : inputs) {
        if (sameFile(input, path)) {
          printMessage(input, "the output " + path +
                                  " is this same file; w3text never writes over its input");
          return false;
        }
      }
    }
    for (const std::string& path : paths) {
      files_.push_back(std::make_unique<AtomicOutput>(path));
      if (!files_.back()->open()) {
        printMessage(path, files_.back()->problem());
        return false;
      }
      streams_.push_back(files_.back()->stream());
    }
    return true;
  }

  BinaryStreams streams() const { return streams_; }
  FILE* first() const { return streams_[0]; }

  // After a failed conversion: true after a message when the failure came
  // from writing an output rather than from the input.
  bool reportWriteFailure() {
    for (auto& file : files_) {
      if (file->writeFailed()) {
        printMessage(file->path(), file->problem());
        return true;
      }
    }
    return false;
  }

  // An optional companion that the conversion left empty is not written.
  // One already there is not removed (it may be the only copy of a map's
  // custom texts), but it no longer belongs to the first file: a warning
  // says so.
  bool commit(const FileKind& kind) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      auto& file = files_[i];
      if (i > 0 && kind.companionOptional && std::ftell(file->stream()) == 0) {
        std::error_code error;
        if (std::filesystem::exists(file->path(), error)) {
          printMessage(file->path(),
                       formatMessage("warning: the text holds no %s; the file already there is "
                                     "left as it is and does not belong to the new %s",
                                     kind.companionName, baseName(files_[0]->path()).c_str()));
        }
        continue;
      }
      if (!file->commit()) {
        printMessage(file->path(), file->problem());
        return false;
      }
    }
    return true;
  }

 private:
  std::vector<std::unique_ptr<AtomicOutput>> files_;
  std::vector<FILE*> streams_;
};

// The file name of a .section line, taken as the output's name beside the
// text only when it is a plain name: a text must not send its file into
// another folder.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

int textFromBinary(const std::string& file, const std::string& output) {
  const FileKind* kind = kindOfBinary(file);
  if (!kind) {
    printMessage(file, unknownKindProblem());
    return 1;
  }
  std::vector<std::string> inputPaths = binaryPaths(*kind, file);
  InputFiles inputs;
  if (!inputs.open(inputPaths)) {
    printMessage(inputs.failedPath(), inputs.problem());
    return 1;
  }
  Outputs outputs;
  if (!outputs.open({output.empty() ? besideFile(file, defaultTextName(*kind, file)) : output},
                    inputPaths)) {
    return 1;
  }
  layout::FileContext context = mapFileContext(inputs.streams()[0], file);
  takeConversionWarnings();
  try {
    kind->toText(*kind, inputs.streams(), outputs.first(), baseName(file), context);
  } catch (const layout::Failure& failure) {
    if (!outputs.reportWriteFailure()) printMessage(file, failure.what());
    return 1;
  }
  for (const std::string& warning : takeConversionWarnings()) {
    printMessage(file, "warning: " + warning);
  }
  return outputs.commit(*kind) ? 0 : 1;
}

int binaryFromText(const std::string& text, const std::string& output) {
  InputFiles input;
  if (!input.open({text})) {
    printMessage(text, input.problem());
    return 1;
  }
  FILE* stream = input.streams()[0];
  layout::SectionLine section;
  try {
    section = layout::readSectionLine(stream);
  } catch (const layout::Failure& failure) {
    printMessage(text, failure.what());
    return 1;
  }
  const FileKind* kind = kindOfSection(section.section);
  if (!kind) {
    printMessage(text, unknownSectionProblem(section));
    return 1;
  }
  std::string path = output;
  if (path.empty()) {
    if (!isPlainFileName(section.binaryName)) {
      printMessage(text, formatMessage("line %lld: the .section line names no plain file name "
                                       "in brackets to write; give the output with -o",
                                       static_cast<long long>(section.lineNumber)));
      return 1;
    }
    path = besideFile(text, section.binaryName);
  }
  Outputs outputs;
  if (!outputs.open(binaryOutputPaths(*kind, path), {text})) return 1;
  if (std::fseek(stream, 0, SEEK_SET) != 0) {
    printMessage(text, systemProblem("cannot read the file", errno));
    return 1;
  }
  try {
    kind->toBinary(*kind, stream, outputs.streams());
  } catch (const layout::Failure& failure) {
    if (!outputs.reportWriteFailure()) printMessage(text, failure.what());
    return 1;
  }
  return outputs.commit(*kind) ? 0 : 1;
}
