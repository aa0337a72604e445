// The file kind of one binary file described by a layout
// (framework/layout.h): the layout's names, and its whole conversions
// (framework/layout_conversion.h) as the kind's converters.
#ifndef TOOLS_W3TEXT_LAYOUT_KIND_H_
#define TOOLS_W3TEXT_LAYOUT_KIND_H_

#include "framework/layout.h"
#include "tools/w3text/file_kinds.h"

// byExtension: any file with the extension of the layout's binary name is
// of this kind.
FileKind layoutKind(const layout::Layout& layout, bool byExtension = false);

#endif  // TOOLS_W3TEXT_LAYOUT_KIND_H_
