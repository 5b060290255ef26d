// The desktop's signals beyond what every host provides (host.h): the requests to end
// that a handler notes, and the wake of the window's event wait.
#pragma once

#include "platform/host.h"

// Notes a request to end as though `signal` (SIGTERM, SIGHUP) had come, and wakes the
// waits. Async-signal-safe.
void RequestEnd(int signal);

// For a signal handler: notes the signal and wakes whatever waits. Async-signal-safe.
void WakeFromSignal();

// While `wake` is set, a signal also ends the window's event wait: `wake` sends it an
// event of its own (nullptr: no more). One thread, started the first time, watches for
// signals from then on to the end of the run.
void SignalsWakeWindow(void (*wake)());
