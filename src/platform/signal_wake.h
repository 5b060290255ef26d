// Signals and the waits they must cut short: every blocking wait of the keyboard ends
// when a signal that the program handles arrives.
#pragma once

// SIGINT becomes the break request, SIGTERM and SIGHUP a request to end, and SIGPIPE
// is ignored (a write to a closed pipe or a vanished terminal fails instead of ending
// the run). Safe to call again.
void InstallSignalHandlers();

// The signal (SIGTERM, SIGHUP) by which the system told the run to end, or 0. The
// handler only notes it and wakes the waits; the key reads end the run.
int TerminationSignal();
// Notes a request to end as though `signal` (SIGTERM, SIGHUP) had come, and wakes the
// waits. Async-signal-safe.
void RequestEnd(int signal);

// For a signal handler: notes the signal and wakes whatever waits. Async-signal-safe.
void WakeFromSignal();
// How many handled signals have arrived so far.
unsigned SignalsSeen();
// SIGINTs not yet taken as break requests.
int TakeInterrupts();
bool InterruptsWaiting();

// Readable after a wake; Drain empties it again. For poll() beside other descriptors.
int WakeDescriptor();
void DrainWake();
// Blocks until a signal arrives after `seen` (a value of SignalsSeen()).
void WaitForSignal(unsigned seen);

// While `wake` is set, a signal also ends the window's event wait: `wake` sends it an
// event of its own (nullptr: no more). One thread, started the first time, watches for
// signals from then on to the end of the run.
void SignalsWakeWindow(void (*wake)());
