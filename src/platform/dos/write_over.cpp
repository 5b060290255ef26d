#include "platform/dos/write_over.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/dos/write_fully.h"

namespace {

bool ReadFully(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes from the start of the file on disk, and then the file cut to `size`: a file
// cut shorter loses its tail only once the bytes before it are safe.
bool Flushed(int fd, std::span<const std::uint8_t> bytes, off_t size) {
  struct stat st {};
  if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteFully(fd, bytes, NeverGiveUp) || ::fsync(fd) != 0 ||
      ::fstat(fd, &st) != 0)
    return false;
  return st.st_size == size || (::ftruncate(fd, size) == 0 && ::fsync(fd) == 0);
}

}  // namespace

SaveResult WriteOver(int dir, const std::string& name, std::span<const std::uint8_t> bytes) {
  int fd = ::openat(dir, name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return SaveResult::CannotCreate;
  }
  const off_t oldSize = st.st_size, newSize = static_cast<off_t>(bytes.size());
  std::vector<std::uint8_t> old(static_cast<std::size_t>(std::min(oldSize, newSize)));
  if (!ReadFully(fd, old)) {
    ::close(fd);
    return SaveResult::WriteFailed;
  }
  bool ok =
      (newSize <= oldSize || ::posix_fallocate(fd, 0, newSize) == 0) && Flushed(fd, bytes, newSize);
  // Reserving may have grown the file before it failed.
  if (!ok) Flushed(fd, old, oldSize);
  ok = ::close(fd) == 0 && ok;
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}
