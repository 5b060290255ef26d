// Writing to a descriptor until every byte is taken, without hanging on one that takes
// nothing (a pipe nobody reads, a stalled device).
#pragma once

#include <cstdint>
#include <span>

// Whether a wait is to be given up; asked before every write and after every wait.
using GiveUp = bool (*)();
// The run has been told to end (SIGTERM, SIGHUP).
bool Terminating();
// For regular files, which never keep a write waiting, and for what must be written
// however the run ends (the rescue, the old bytes put back).
inline bool NeverGiveUp() {
  return false;
}

// Retries short writes and interruptions. A descriptor opened non-blocking that takes
// nothing now is waited for, and the wait ends with a signal, so that `giveUp` is asked
// again. False when a write fails or is given up.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes, GiveUp giveUp = Terminating);

// Sleeps until `fd` is ready for `events` (POLLIN, POLLOUT), a signal arrives, or
// `timeoutMs` pass; fd -1 waits for a signal or the time alone.
void WaitReady(int fd, short events, int timeoutMs);
