#include "platform/dos/host_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t PieceSize = 64 * 1024;

InputResult Failed(InputFault fault, int error = 0) {
  return {fault, error != 0 ? std::strerror(error) : ""};
}

// What may be read: a regular file within the bound, a pipe, or a terminal on standard
// input; a device may never end, and some act on being opened.
InputFault Refusal(const struct stat& st, bool terminal, std::size_t limit) {
  if (S_ISDIR(st.st_mode)) return InputFault::IsDirectory;
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !terminal) return InputFault::NotFileOrPipe;
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit)
    return InputFault::TooLarge;
  return InputFault::None;
}

}  // namespace

InputResult ReadHostInput(const std::string& path, std::size_t limit,
                          const std::function<void(std::span<const std::uint8_t>)>& take) {
  bool standardInput = path == "-";
  struct stat st {};
  // Looked at before it is opened, so no device is ever opened; a FIFO's open waits
  // for its writer, as any reader of one does.
  if (!standardInput) {
    if (::stat(path.c_str(), &st) != 0) return Failed(InputFault::CannotOpen, errno);
    if (InputFault fault = Refusal(st, false, limit); fault != InputFault::None)
      return Failed(fault);
  }
  int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failed(InputFault::CannotOpen, errno);
  struct Closer {
    int fd;
    bool own;
    ~Closer() {
      if (own) ::close(fd);
    }
  } closer{fd, !standardInput};
  if (::fstat(fd, &st) != 0) return Failed(InputFault::CannotOpen, errno);
  if (InputFault fault = Refusal(st, standardInput && ::isatty(fd), limit);
      fault != InputFault::None)
    return Failed(fault);

  std::vector<std::uint8_t> piece(PieceSize);
  std::size_t total = 0;
  for (;;) {
    ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(InputFault::ReadFailed, errno);
    if (n == 0) return {};
    total += static_cast<std::size_t>(n);
    // A regular file that grows while it is read is held to the bound as a pipe is.
    if (total > limit) return Failed(InputFault::TooLarge);
    take(std::span(piece).first(static_cast<std::size_t>(n)));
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
