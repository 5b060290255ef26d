#include "platform/printer/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/settings.h"
#include "platform/signal_wake.h"

namespace {

std::string PrinterSetting() {
  std::string setting = Setting("ZYLK3_PRINTER");
  return setting.empty() ? "lpt1.prn" : setting;
}

// The command's standard input is the pipe's reading end; its output stays ours.
pid_t StartCommand(const std::string& command, int& writeEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[0], STDIN_FILENO);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return -1;
  }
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
    kept_ = std::exchange(other.kept_, nullptr);
  }
  return *this;
}

bool PrinterDevice::Open() {
  std::string setting = PrinterSetting();
  if (setting[0] == '|') {
    child_ = StartCommand(setting.substr(1), fd_);
    return child_ > 0;
  }
  fd_ = ::open(setting.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

void PrinterDevice::Write(std::span<const std::uint8_t> bytes) {
  if (failed_) return;
  if (kept_) {
    kept_->insert(kept_->end(), bytes.begin(), bytes.end());
    return;
  }
  if (fd_ < 0 && !Open()) {
    failed_ = true;
    return;
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // Told to end while the printer does not take its bytes: the print gives up.
    if (n < 0 && errno == EINTR && !TerminationSignal()) continue;
    if (n <= 0) {
      failed_ = true;
      return;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

bool PrinterDevice::EndJob() {
  bool ok = !failed_;
  failed_ = false;
  if (child_ > 0) {
    ::close(fd_);
    fd_ = -1;
    // Told to end, the program does not wait for a command that may never finish.
    if (TerminationSignal()) ::kill(child_, SIGTERM);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR)
      if (TerminationSignal()) ::kill(child_, SIGTERM);
    child_ = -1;
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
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
