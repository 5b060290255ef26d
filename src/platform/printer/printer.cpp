#include "platform/printer/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/write_fully.h"
#include "platform/keyboard/keyboard.h"
#include "platform/settings.h"

namespace {

// A line is at most 13 + 49 x 16 + 2 bytes; more than this gathered goes out anyway.
constexpr std::size_t MostGathered = 4096;
// How long an abandoned command has to end before it is killed.
constexpr int EndingMs = 1000;
constexpr int LookAgainMs = 50;

// The user's break, or the system's word to end, gives up a print that is waiting;
// `gaveUp` tells a write given up so from one that failed.
bool gaveUp = false;

bool PrintAbandoned() {
  return gaveUp = Terminating() || TakeBreakRequest();
}

// The command's standard input is the pipe's reading end; its output stays ours. It
// leads a process group of its own, so that abandoning it reaches whatever it started,
// and it dies of a closed pipe as commands expect to (this program ignores SIGPIPE).
pid_t StartCommand(const std::string& command, int& writeEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(fds[0], STDIN_FILENO);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return -1;
  }
  ::setpgid(pid, pid);
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  writeEnd = fds[1];
  return pid;
}

}  // namespace

PrinterDevice::~PrinterDevice() {
  Close();
}

PrinterDevice& PrinterDevice::operator=(PrinterDevice&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    child_ = std::exchange(other.child_, -1);
    failed_ = std::exchange(other.failed_, false);
    abandoned_ = std::exchange(other.abandoned_, false);
    line_ = std::move(other.line_);
    kept_ = std::exchange(other.kept_, nullptr);
  }
  return *this;
}

bool PrinterDevice::Open() {
  std::string setting = Setting("ZYLK3_PRINTER");
  if (!setting.empty() && setting[0] == '|') {
    child_ = StartCommand(setting.substr(1), fd_);
    return child_ > 0;
  }
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (setting.empty()) flags |= O_NOFOLLOW;
  const std::string path = setting.empty() ? "lpt1.prn" : setting;
  // A pipe that nobody reads yet refuses to open: looked at again until a reader comes.
  while ((fd_ = ::open(path.c_str(), flags, 0666)) < 0 && errno == ENXIO && !PrintAbandoned())
    WaitReady(-1, 0, LookAgainMs);
  return fd_ >= 0;
}

void PrinterDevice::Send() {
  gaveUp = false;
  if (!failed_ && (fd_ >= 0 || Open()) && WriteFully(fd_, line_, PrintAbandoned)) {
    line_.clear();
    return;
  }
  abandoned_ = abandoned_ || gaveUp;
  failed_ = true;
  line_.clear();
}

void PrinterDevice::Write(std::span<const std::uint8_t> bytes) {
  if (failed_) return;
  if (kept_) {
    kept_->insert(kept_->end(), bytes.begin(), bytes.end());
    return;
  }
  line_.insert(line_.end(), bytes.begin(), bytes.end());
  bool endsLine = bytes.size() >= 2 && bytes[bytes.size() - 2] == 13 && bytes.back() == 10;
  if (endsLine || line_.size() >= MostGathered) Send();
}

// Waits for the command to finish; one abandoned, or a print the run was told to end
// in, has its process group ended. True when the command ended well.
bool PrinterDevice::WaitForCommand() {
  int status = 0, waitedMs = 0;
  bool ending = false;
  // Readable once the command has ended; without it, the wait looks again now and then.
  int exited = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
  for (;;) {
    pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == child_ || (done < 0 && errno != EINTR)) break;
    if (!ending && (abandoned_ || PrintAbandoned())) {
      ending = abandoned_ = true;
      ::kill(-child_, SIGTERM);
    } else if (ending && waitedMs >= EndingMs) {
      ::kill(-child_, SIGKILL);
    }
    WaitReady(exited, POLLIN, LookAgainMs);
    waitedMs += ending ? LookAgainMs : 0;
  }
  if (exited >= 0) ::close(exited);
  child_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PrinterDevice::EndJob() {
  if (!line_.empty()) Send();
  bool ok = !failed_;
  if (child_ > 0) {
    ::close(fd_);
    fd_ = -1;
    ok = WaitForCommand() && ok;
  }
  failed_ = abandoned_ = false;
  return ok;
}

void PrinterDevice::Close() {
  if (child_ > 0) {
    EndJob();
  } else if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}
