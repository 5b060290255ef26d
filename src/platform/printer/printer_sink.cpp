// LPT1 on the desktop: a byte sink that every printed byte reaches. ZYLK3_PRINTER names
// a file (appended to and kept open) or `|command` (a pipe to the command, opened for
// each print and closed at its end so that a spooler submits the job); the default is
// lpt1.prn in the current directory, opened at the first byte printed, and never
// through a symbolic link (in a shared directory, another's link could point it at a
// file of the user's). A printer that takes nothing (a pipe nobody reads, a command that
// reads nothing) is waited for only until a break or a signal, which abandons the print.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/write_fully.h"
#include "platform/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/settings.h"

namespace {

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

class DesktopPrinter : public PrinterSink {
 public:
  // A command still open has its print ended.
  ~DesktopPrinter() override {
    if (child_ > 0) {
      EndPrint();
    } else if (fd_ >= 0) {
      ::close(fd_);
    }
  }

  bool Send(std::span<const std::uint8_t> bytes) override {
    gaveUp = false;
    if ((fd_ >= 0 || Open()) && WriteFully(fd_, bytes, PrintAbandoned)) return true;
    abandoned_ = abandoned_ || gaveUp;
    return false;
  }

  // A pipe is closed and its command's exit status checked.
  bool EndPrint() override {
    bool ok = true;
    if (child_ > 0) {
      ::close(fd_);
      fd_ = -1;
      ok = WaitForCommand();
    }
    abandoned_ = false;
    return ok;
  }

 private:
  bool Open() {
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

  // Waits for the command to finish; one abandoned, or a print the run was told to end
  // in, has its process group ended. True when the command ended well.
  bool WaitForCommand() {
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

  int fd_ = -1;
  pid_t child_ = -1;  // the command, leader of a process group of its own
  bool abandoned_ = false;
};

}  // namespace

std::unique_ptr<PrinterSink> OpenPrinterSink() {
  return std::make_unique<DesktopPrinter>();
}
