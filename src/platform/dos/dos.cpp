#include "platform/dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/dos/dos_host.h"
#include "platform/dos/dos_view.h"
#include "platform/runtime.h"
#include "platform/signal_wake.h"

namespace {

// The DOS name of the file at the end of a host path, past every link: C: and
// backslashes. Empty where the path leads nowhere.
std::string RealDosName(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return "";
  std::string name = std::string("C:") + real;
  free(real);
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

}  // namespace

std::string DosGetEnv(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = AsciiUpper(c);
  return HostDosView().GetEnv(upper);
}

bool DosFileExists(std::string_view name) {
  return HostDosView().FileExists(name);
}

char DosCurrentDrive() {
  return HostDosView().CurrentDrive();
}

std::string DosCurrentDirectory(char drive) {
  return HostDosView().CurrentDirectory(drive);
}

std::string DosLinkTarget(std::string_view name) {
  std::string path = HostPathOf(name);
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and never report one.
  if (path.empty() || lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return "";
  return RealDosName(path);
}

std::string DosRunningProgram() {
  return RealDosName("/proc/self/exe");
}

bool DosIsDevice(std::string_view name) {
  return HostIsDevice(HostPathOf(name));
}

bool HostIsDevice(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
         !S_ISDIR(st.st_mode);
}

DosFile::~DosFile() {
  if (fd_ >= 0) close(fd_);
}

int DosFile::OpenForReading(std::string_view name) {
  if (fd_ >= 0) Close();
  int fd = HostDosView().OpenForReading(name);
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

int DosFile::OpenHostForReading(const std::string& path) {
  if (fd_ >= 0) Close();
  int fd = OpenHostFileForReading(path);
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

std::uint64_t DosFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

long DosFile::Read(std::uint8_t* buffer, std::size_t count) {
  if (fd_ < 0) return -DosInvalidHandle;
  // Told to end in the middle of a long file: the read gives up, so the run can end.
  if (TerminationSignal()) return -DosReadFault;
  // One read may give fewer bytes than asked, so the loop goes on until the count is met or the
  // file ends: 100 asked with 30 left gives 30, then 0, and the result is 30.
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = read(fd_, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -DosErrorOf(errno, DosReadFault);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

int DosFile::Close() {
  if (fd_ < 0) return DosInvalidHandle;
  int fd = fd_;
  // Cleared before the close, so that neither a second Close nor the destructor closes a number
  // the system may have handed out again.
  fd_ = -1;
  // The descriptor is gone even when close reports an interruption.
  if (close(fd) != 0 && errno != EINTR) return DosErrorOf(errno, DosReadFault);
  return 0;
}
