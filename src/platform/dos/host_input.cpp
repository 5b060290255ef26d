#include "platform/dos/host_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t PieceSize = 64 * 1024;

InputResult Failed(InputFault fault, int error = 0) {
  return {fault, error != 0 ? std::strerror(error) : ""};
}

const char* KindOf(const struct stat& st) {
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

// What may be read: a regular file within the bound, and on standard input also a pipe
// or a terminal. A FIFO by name waits for a writer that may never come, a device may
// never end, and some act on being opened.
InputResult Refusal(const struct stat& st, bool standardInput, bool terminal, std::size_t limit) {
  if (S_ISDIR(st.st_mode)) return Failed(InputFault::IsDirectory);
  bool readable = S_ISREG(st.st_mode) || (standardInput && (S_ISFIFO(st.st_mode) || terminal));
  if (!readable) return {InputFault::NotRegular, KindOf(st)};
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit)
    return Failed(InputFault::TooLarge);
  return {};
}

}  // namespace

InputResult ReadHostInput(const std::string& path, std::size_t limit,
                          const std::function<void(std::span<const std::uint8_t>)>& take,
                          InputSeen seen) {
  bool standardInput = path == "-";
  struct stat st {};
  // Looked at before it is opened, so no device is ever opened; and opened without
  // waiting, should a FIFO take the file's place in between.
  if (!standardInput && seen == InputSeen::ByName) {
    if (::stat(path.c_str(), &st) != 0) return Failed(InputFault::CannotOpen, errno);
    if (InputResult refused = Refusal(st, false, false, limit); refused.Fault != InputFault::None)
      return refused;
  }
  int fd = standardInput ? STDIN_FILENO
                         : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Failed(InputFault::CannotOpen, errno);
  struct Closer {
    int fd;
    bool own;
    ~Closer() {
      if (own) ::close(fd);
    }
  } closer{fd, !standardInput};
  if (::fstat(fd, &st) != 0) return Failed(InputFault::CannotOpen, errno);
  if (InputResult refused = Refusal(st, standardInput, standardInput && ::isatty(fd), limit);
      refused.Fault != InputFault::None)
    return refused;

  // Not cleared first: only what is read is handed on.
  std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[PieceSize]);
  std::size_t total = 0;
  for (;;) {
    ssize_t n = ::read(fd, piece.get(), PieceSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(InputFault::ReadFailed, errno);
    if (n == 0) return {};
    total += static_cast<std::size_t>(n);
    // A regular file that grows while it is read is held to the bound as a pipe is.
    if (total > limit) return Failed(InputFault::TooLarge);
    take(std::span(piece.get(), static_cast<std::size_t>(n)));
  }
}

bool StandardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) != 0;
}

void HoldClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one.
    ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
}

int StandardOutputFault() {
  return ::write(STDOUT_FILENO, "", 0) < 0 ? errno : 0;
}

std::optional<HostFileId> HostFileIdOf(const std::string& path) {
  struct stat st {};
  if (path == "-" || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return HostFileId{static_cast<unsigned long long>(st.st_dev),
                    static_cast<unsigned long long>(st.st_ino)};
}
