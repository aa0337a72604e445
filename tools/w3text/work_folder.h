// A folder that appears under its name complete or not at all, as
// atomic_output.h does for a file: it is filled under a temporary name
// beside its place (".<name>.w3text-XXXXXX"), then renamed. Until then an
// earlier folder of that name stays as it was; one not moved is removed
// with all it holds.
#ifndef TOOLS_W3TEXT_WORK_FOLDER_H_
#define TOOLS_W3TEXT_WORK_FOLDER_H_

#include <string>

class WorkFolder {
 public:
  WorkFolder() = default;
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Makes the folder beside target (and target's missing parents). False,
  // with problem() set, when it cannot.
  bool start(const std::string& target);
  // "" before start() and after moveTo().
  const std::string& path() const { return path_; }

  // Gives the folder the name target. What it holds moves into an empty
  // folder of that name; a folder that holds files is replaced only with
  // replace (and removed once the new one is in place); anything else is
  // refused.
  bool moveTo(const std::string& target, bool replace = false);

  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

#endif  // TOOLS_W3TEXT_WORK_FOLDER_H_
