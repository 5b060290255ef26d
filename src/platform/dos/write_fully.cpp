#include "platform/dos/write_fully.h"

#include <unistd.h>

#include <cerrno>

#include "platform/signal_wake.h"

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // Told to end while the other side takes nothing: the write gives up.
    if (n < 0 && errno == EINTR && !TerminationSignal()) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}
