#include "platform/signal_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

std::atomic<unsigned> signalsSeen{0};
std::atomic<int> interrupts{0};
std::atomic<int> termination{0};
int wakePipe[2] = {-1, -1};
// The watcher's own pipe, so that it takes no wake meant for the other waits.
std::atomic<int> watchPipe{-1};
std::mutex windowLock;
void (*windowWake)() = nullptr;

void OnInterrupt(int) {
  interrupts.fetch_add(1);
  WakeFromSignal();
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = [] {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    // Without SA_RESTART, so that a write blocked on a stuck printer gives up too.
    action.sa_handler = RequestEnd;
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    return true;
  }();
  (void)installed;
}

void WakeFromSignal() {
  int saved = errno;
  signalsSeen.fetch_add(1);
  // A full pipe already wakes its reader.
  if (wakePipe[1] >= 0 && ::write(wakePipe[1], "", 1) < 0) {
  }
  if (int watch = watchPipe.load(); watch >= 0 && ::write(watch, "", 1) < 0) {
  }
  errno = saved;
}

void RequestEnd(int signal) {
  termination.store(signal);
  WakeFromSignal();
}

int TerminationSignal() {
  return termination.load();
}

unsigned SignalsSeen() {
  return signalsSeen.load();
}

int TakeInterrupts() {
  return interrupts.exchange(0);
}

bool InterruptsWaiting() {
  return interrupts.load() > 0;
}

int WakeDescriptor() {
  InstallSignalHandlers();
  return wakePipe[0];
}

void DrainWake() {
  char bytes[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

void WaitForSignal(unsigned seen) {
  pollfd wake{WakeDescriptor(), POLLIN, 0};
  // Without the pipe (none could be made) the wait looks again now and then.
  // A request to end that came before the wait began ends it as well.
  while (SignalsSeen() == seen && !TerminationSignal()) {
    ::poll(&wake, 1, wake.fd < 0 ? 100 : -1);
    DrainWake();
  }
}

void SignalsWakeWindow(void (*wake)()) {
  static const bool watching = [] {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    // The handlers run on the main thread, whose waits they are meant to cut short.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    std::thread([read = fds[0]] {
      pollfd wake{read, POLLIN, 0};
      for (;;) {
        if (::poll(&wake, 1, -1) < 0 && errno != EINTR) return;
        char bytes[64];
        while (::read(read, bytes, sizeof bytes) > 0) {
        }
        std::lock_guard lock(windowLock);
        if (windowWake) windowWake();
      }
    }).detach();
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    watchPipe.store(fds[1]);
    return true;
  }();
  (void)watching;
  // Taken by the watcher too, so that no event goes to a window being closed.
  std::lock_guard lock(windowLock);
  windowWake = wake;
}
