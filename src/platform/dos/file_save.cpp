#include "platform/dos/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/write_fully.h"

namespace {

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

SaveResult WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                        bool existed) {
  // Non-blocking open: a pipe nobody reads refuses at once instead of hanging the editor.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return SaveResult::CannotCreate;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool ok = WriteFully(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (ok) return SaveResult::Saved;
  if (!existed) ::unlink(path.c_str());
  return SaveResult::WriteFailed;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SaveResult SaveFileSafely(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::string path = name.empty() ? "" : HostPathOf(name);
  if (path.empty()) return SaveResult::CannotCreate;
  return SaveHostFileSafely(path, bytes);
}

SaveResult SaveHostFileSafely(std::string path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return SaveResult::CannotCreate;
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    // A file without write permission is read-only, for the superuser too, as DOS had it.
    bool readOnly =
        ::access(path.c_str(), W_OK) != 0 || (S_ISREG(st.st_mode) && !(st.st_mode & 0222));
    if (S_ISDIR(st.st_mode) || readOnly) return SaveResult::CannotCreate;
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return WriteInPlace(path, bytes, true);
    // The file a link points to is the one replaced.
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) path = real;
  }
  std::string base = path.substr(path.rfind('/') + 1);
  std::string temp = DirectoryOf(path) + "/." + base + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return WriteInPlace(path, bytes, exists);
  ::fchmod(fd, exists ? st.st_mode & 07777 : NewFileMode());
  bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return SaveResult::WriteFailed;
  }
  int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return SaveResult::Saved;
}
