#include "platform/dos/file_save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host.h"
#include "platform/host.h"
#include "platform/dos/foreign_link.h"
#include "platform/dos/write_fully.h"

namespace {

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string HostDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file a save is writing, for a run told to end before it is renamed into place.
char UnfinishedSave[PATH_MAX];
volatile sig_atomic_t SaveUnfinished = 0;

// Makes the new file beside `path` and keeps its name in UnfinishedSave; with the
// signals that end a run held off, so that the name kept is always the file's own.
int MakeTemporaryFile(const std::string& path, std::string& temp) {
  // A short name of its own, so that a target name near the longest still gets one.
  temp = HostDirectoryOf(path) + "/.zylk3-XXXXXX";
  if (temp.size() >= sizeof UnfinishedSave) return -1;
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) {
    temp.copy(UnfinishedSave, temp.size());
    UnfinishedSave[temp.size()] = '\0';
    SaveUnfinished = 1;
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return fd;
}

// A device or a pipe takes the bytes as they come; there is nothing to keep or flush.
SaveResult WriteToDevice(const std::string& path, std::span<const std::uint8_t> bytes,
                         int noFollow) {
  // Non-blocking: a pipe nobody has open refuses at once, and one whose reader takes
  // nothing is waited for only until the run is told to end.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
  if (fd < 0) return SaveResult::CannotCreate;
  bool ok = WriteFully(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}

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

// A regular file that cannot be replaced (other hard links, no new file possible beside
// it, a directory that refuses the rename) is written over where it lies. Its new size
// is reserved before a byte of it changes, and the bytes about to be overwritten are
// kept, so that a failure afterwards puts the old file back as it was.
SaveResult WriteOver(const std::string& path, std::span<const std::uint8_t> bytes, int noFollow) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | noFollow);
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

enum class Replace { Done, NotHere, Failed };

// Writes the bytes to a new file beside `path` that takes the old file's owner and
// permissions, and renames it into place once every byte is on disk.
Replace ReplaceFile(const std::string& path, const struct stat* old,
                    std::span<const std::uint8_t> bytes) {
  std::string temp;
  int fd = MakeTemporaryFile(path, temp);
  if (fd < 0) return Replace::NotHere;
  Replace result = Replace::Done;
  // Another's file whose owner a new file could not keep is not replaced.
  if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) result = Replace::NotHere;
  if (result == Replace::Done && ::fchmod(fd, old ? old->st_mode & 07777 : NewFileMode()) != 0)
    result = Replace::Failed;
  // After the permission bits, which an ACL's mask then sets again as they were. A file
  // whose ACL or attributes a new file cannot have is not replaced.
  if (result == Replace::Done && old && !CopyFileAttributes(path, fd)) result = Replace::NotHere;
  if (result == Replace::Done && !WriteFully(fd, bytes, NeverGiveUp)) result = Replace::Failed;
  // In the browser a file outside the stored folder can never be kept (EROFS): its name
  // is not one a file can have there.
  if (result == Replace::Done && ::fsync(fd) != 0)
    result = errno == EROFS ? Replace::NotHere : Replace::Failed;
  if (::close(fd) != 0 && result == Replace::Done) result = Replace::Failed;
  // A sticky directory lets nobody but its owner replace another's file.
  if (result == Replace::Done && ::rename(temp.c_str(), path.c_str()) != 0)
    result = errno == EPERM || errno == EACCES ? Replace::NotHere : Replace::Failed;
  if (result != Replace::Done) ::unlink(temp.c_str());
  SaveUnfinished = 0;
  if (result != Replace::Done) return result;
  // The rename is saved only once the directory is on disk too (in the browser, the
  // folder in its storage). A file system that cannot flush a directory says EINVAL.
  int dir = ::open(HostDirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    bool flushed = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    if (!flushed) return Replace::Failed;
  }
  return Replace::Done;
}

}  // namespace

void RemoveUnfinishedSave() {
  if (SaveUnfinished) ::unlink(UnfinishedSave);
}

SaveResult SaveFileSafely(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::string path = name.empty() ? "" : HostPathOf(name);
  if (path.empty()) return SaveResult::CannotCreate;
  return SaveHostFileSafely(path, bytes);
}

namespace {

// With `followLinks` a link at the path saves into the file it leads to, as editors do;
// without, the link itself is replaced. Either way no foreign link on the way there is
// followed.
SaveResult SaveHostFile(std::string path, std::span<const std::uint8_t> bytes, bool followLinks) {
  if (path.empty()) return SaveResult::CannotCreate;
  if (FollowsForeignLink(followLinks ? path : HostDirectoryOf(path))) {
    errno = EACCES;
    return SaveResult::WriteFailed;
  }
  const int noFollow = followLinks ? 0 : O_NOFOLLOW;
  struct stat st {};
  bool exists = (followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0;
  // A link that leads nowhere (to a drive not mounted, or round in a loop) stays a link.
  if (!exists && ::lstat(path.c_str(), &st) == 0) return SaveResult::CannotCreate;
  if (exists && S_ISLNK(st.st_mode)) {
    switch (ReplaceFile(path, nullptr, bytes)) {
      case Replace::Done:
        return SaveResult::Saved;
      case Replace::Failed:
        return SaveResult::WriteFailed;
      case Replace::NotHere:
        return SaveResult::CannotCreate;
    }
  }
  if (exists) {
    // A file without write permission is read-only, for the superuser too, as DOS had it.
    bool denied = ::access(path.c_str(), W_OK) != 0;
    int why = denied ? errno : EACCES;
    if (S_ISDIR(st.st_mode) || denied || (S_ISREG(st.st_mode) && !(st.st_mode & 0222))) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : why;
      return SaveResult::CannotCreate;
    }
    if (!S_ISREG(st.st_mode)) return WriteToDevice(path, bytes, noFollow);
    if (st.st_nlink > 1) return WriteOver(path, bytes, noFollow);
    // The file a link points to is the one replaced.
    char real[PATH_MAX];
    if (followLinks && ::realpath(path.c_str(), real)) path = real;
  }
  Replace replaced = ReplaceFile(path, exists ? &st : nullptr, bytes);
  if (replaced == Replace::Done) return SaveResult::Saved;
  // Written over in place, the old file needs only the room that the new one adds.
  if (exists) return WriteOver(path, bytes, noFollow);
  return replaced == Replace::Failed ? SaveResult::WriteFailed : SaveResult::CannotCreate;
}

}  // namespace

SaveResult SaveHostFileSafely(std::string path, std::span<const std::uint8_t> bytes) {
  return SaveHostFile(std::move(path), bytes, true);
}

SaveResult SaveHostFileOverLink(const std::string& path, std::span<const std::uint8_t> bytes) {
  return SaveHostFile(path, bytes, false);
}

SaveResult WriteHostFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return SaveResult::CannotCreate;
  bool ok = WriteFully(fd, bytes, NeverGiveUp);
  ok = ::close(fd) == 0 && ok;
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}
