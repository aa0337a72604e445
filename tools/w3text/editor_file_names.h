// Names that files in a map archive may have besides those its (listfile)
// gives: the names the editors give their own files, and the paths the
// map's import list (war3map.imp) gives its imported files. An archive
// finds its files by the hashes of their names only, so a name is known
// only when some list holds it.
#ifndef TOOLS_W3TEXT_EDITOR_FILE_NAMES_H_
#define TOOLS_W3TEXT_EDITOR_FILE_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

// The names of the editors' own files, as the editors spell them.
const std::vector<std::string>& editorFileNames();

// The paths an import list names, each as written and under
// "war3mapImported\" (the editors store an import under one or the other,
// as its flag byte says). Reads what it can of a damaged list.
std::vector<std::string> importedFileNames(std::string_view imports);

#endif  // TOOLS_W3TEXT_EDITOR_FILE_NAMES_H_
