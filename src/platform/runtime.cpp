/*
 * Ends the run by exception and turns host errors into DOS numbers. RunError sends its message
 * through ConsoleWriteRaw before EndProgram throws, so the text is out before unwinding starts.
 */
#include "platform/runtime.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/signal_wake.h"

void EndProgram(int code) {
  throw ProgramEnd{code};
}

void ConsoleWriteRaw(std::string_view text) {
  InstallSignalHandlers();
  while (!text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    // A signal that came before any byte went out only repeats the write; other errors, or a write
    // of nothing, drop the rest of the text.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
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
      // A full disk, a spent quota and a file grown too large give 101, whatever `fault` says.
      return RunErrorShortWrite;
    default:
      return fault;
  }
}
