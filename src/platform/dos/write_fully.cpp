/*
 * Writes a span to a descriptor in as many pieces as it takes, sleeping between tries when it is
 * full. The sleep also watches the wake descriptor, so a signal cuts it short.
 */
#include "platform/dos/write_fully.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signal_wake.h"

bool Terminating() {
  return TerminationSignal() != 0;
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes, GiveUp giveUp) {
  while (!bytes.empty()) {
    if (giveUp()) return false;
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The look again after a while finds a signal whose wake another waiter took.
      WaitReady(fd, POLLOUT, 100);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

void WaitReady(int fd, short events, int timeoutMs) {
  // The wake descriptor stands first, so that a count of 1 leaves out an fd of -1.
  pollfd fds[2] = {{WakeDescriptor(), POLLIN, 0}, {fd, events, 0}};
  if (::poll(fds, fd < 0 ? 1 : 2, timeoutMs) > 0 && fds[0].revents) DrainWake();
}
