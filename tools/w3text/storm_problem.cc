/*
 * Turns StormLib's last error into a message after what. Archive errors it knows get their own
 * words, values below ERROR_BAD_FORMAT go to systemProblem as system errors, and any other value
 * is shown as a number.
 */
#include "tools/w3text/storm_problem.h"

#include <StormLib.h>

#include "tools/w3text/messages.h"

std::string stormProblem(const std::string& what) {
  // Read before anything else, since the last error belongs to whichever call ran last.
  DWORD error = GetLastError();
  // StormLib reports the system's errors by their errno values, and its
  // own above them.
  switch (error) {
    case ERROR_BAD_FORMAT:
      return what + ": it is not an archive, or a damaged one";
    case ERROR_HANDLE_EOF:
      return what + ": the archive ends inside it";
    case ERROR_FILE_CORRUPT:
    case ERROR_CHECKSUM_ERROR:
      return what + ": its data are damaged";
    case ERROR_UNKNOWN_FILE_KEY:
      return what + ": the key of its enciphered data cannot be found";
    case ERROR_CAN_NOT_COMPLETE:
      return what + ": the archive library cannot complete it";
    case ERROR_INTERNAL_FILE:
      return what + ": the name is one the archive keeps for itself";
    default:
      // A value below ERROR_BAD_FORMAT is an errno and reads as the system's text; any other value
      // becomes "archive library error N".
      return error < ERROR_BAD_FORMAT ? systemProblem(what, static_cast<int>(error))
                                      : what + ": archive library error " + std::to_string(error);
  }
}
