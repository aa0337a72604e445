// w3text pack DIR MAP: the folder that unpack wrote (unpack_command.h)
// back into a map. Each text is converted back to its files, and every
// file that the folder's w3text-map.txt names goes into the map, in its
// order:
//
// - into an archive when the map came from one and MAP is named as one
//   (.w3x, .w3m): the map header in front, then an archive with the
//   original's settings and, per file, its name, flags, time and hash slot
//   (archive_writer.h). It is written under a temporary name beside MAP
//   and takes its name when complete.
// - else into a folder, the files under their names, made under a
//   temporary name beside MAP and renamed when complete. An existing MAP
//   folder that holds files is replaced only with force.
//
// Files of DIR that w3text-map.txt does not name are not packed, after a
// message (hidden ones, like .git, without). Nothing is written into DIR.
#ifndef TOOLS_W3TEXT_PACK_COMMAND_H_
#define TOOLS_W3TEXT_PACK_COMMAND_H_

#include <string>

// The exit status: 0 when MAP is in place, 1 after a message when not.
int packMap(const std::string& dir, const std::string& map, bool force);

#endif  // TOOLS_W3TEXT_PACK_COMMAND_H_
