#include "platform/runtime.h"

#include <cerrno>
#include <string>

#include "platform/beep.h"
#include "platform/console.h"
#include "platform/graphics/graphics_state.h"
#include "platform/terminal.h"
#include "platform/video/video.h"

void EndProgram(int code) {
  throw ProgramEnd{code};
}

void ShutdownPlatform() {
  RestoreTerminal();
  // A screen left in graphics mode (a break, a run-time error) is pictured as it stands.
  if (Graph().Open) WriteSnapshotSetting();
  CloseBeep();
  CloseVideo();
}

void RunError(int code, std::string_view place) {
  std::string text = "Runtime error " + std::to_string(code) + " at ";
  text += place;
  text += ".";
  ConsoleWriteRaw(text + "\r\n");
  EndProgram(code);
}

int DosErrorOf(int hostErrno, int fault) {
  switch (hostErrno) {
    case ENOENT:
      return DosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return DosAccessDenied;
    case EBADF:
      return DosInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return RunErrorShortWrite;
    default:
      return fault;
  }
}
