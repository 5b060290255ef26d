// No signals reach a page: nothing interrupts a wait, and nothing tells the run to end
// (closing the tab ends it, after the browser's own question).
#include "platform/host.h"

void InstallSignalHandlers() {}

int TerminationSignal() {
  return 0;
}

unsigned SignalsSeen() {
  return 0;
}

int TakeInterrupts() {
  return 0;
}

bool InterruptsWaiting() {
  return false;
}

// No descriptor: poll() passes over a negative one.
int WakeDescriptor() {
  return -1;
}

void DrainWake() {}

// A {Wait} of a key script has nothing to wait for.
void WaitForSignal(unsigned) {}
