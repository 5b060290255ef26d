#include "platform/dos/file_save.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host.h"
#include "platform/dos/foreign_link.h"
#include "platform/dos/write_fully.h"
#include "platform/dos/write_over.h"
#include "platform/host.h"

namespace {

std::string HostDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file a save is writing, for a run told to end before it is renamed into place:
// the folder it is named in and its name there.
int UnfinishedFolder = AT_FDCWD;
char UnfinishedSave[PATH_MAX];
volatile sig_atomic_t SaveUnfinished = 0;

// A name that no other save is likely to have chosen: random letters from the system.
// Tried again with new letters when a file has it already.
constexpr int TemporaryNameTries = 100;
// Six letters after ".zylk3-", the shape by which a save left unfinished (the page's
// folder left mid-save) is known and cleared away later.
constexpr int TemporaryNameLetters = 6;
std::string TemporaryName(const std::string& beside) {
  static std::uint64_t tries = 0;
  std::uint64_t bits = 0;
  if (::getentropy(&bits, sizeof bits) != 0)
    bits = (static_cast<std::uint64_t>(::getpid()) + ++tries) * 0x9E3779B97F4A7C15u ^
           static_cast<std::uint64_t>(std::time(nullptr));
  static constexpr std::string_view Letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::size_t slash = beside.rfind('/');
  std::string name = slash == std::string::npos ? "" : beside.substr(0, slash + 1);
  name += ".zylk3-";
  for (int k = 0; k < TemporaryNameLetters; ++k, bits /= Letters.size())
    name += Letters[bits % Letters.size()];
  return name;
}

// Makes the new file beside `name` in the folder `dir`, and keeps its name in
// UnfinishedSave; with the signals that end a run held off, so that the name kept is
// always the file's own. A short name of its own, so that a target name near the
// longest still gets one.
int MakeTemporaryFile(int dir, const std::string& name, mode_t mode, std::string& temp) {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < TemporaryNameTries; ++tries) {
    temp = TemporaryName(name);
    if (temp.size() >= sizeof UnfinishedSave) return -1;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    fd = ::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      temp.copy(UnfinishedSave, temp.size());
      UnfinishedSave[temp.size()] = '\0';
      UnfinishedFolder = dir;
      SaveUnfinished = 1;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  return fd;
}

// A device or a pipe takes the bytes as they come; there is nothing to keep or flush.
SaveResult WriteToDevice(int dir, const std::string& name, std::span<const std::uint8_t> bytes) {
  // Non-blocking: a pipe nobody has open refuses at once, and one whose reader takes
  // nothing is waited for only until the run is told to end.
  int fd = ::openat(dir, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return SaveResult::CannotCreate;
  bool ok = WriteFully(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}

enum class Replace { Done, NotHere, Failed };

// Renames the new file to a name that nothing has: EEXIST when something took it
// meanwhile. A file system without the kernel's rename that never replaces is looked at
// first.
int RenameAsNew(int dir, const char* temp, const char* name) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(dir, temp, dir, name, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
#endif
  struct stat st {};
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(dir, temp, dir, name);
}

// Writes the bytes to a new file beside `name` in the folder `dir` that takes the old
// file's owner and permissions (a new one's are those any new file gets there), and
// renames it into place once every byte is on disk; with `asNew`, only to a name that
// nothing has (else Failed, errno EEXIST). `path` names the same file, for reading the
// old one's attributes. The folder itself is left to the caller to flush.
Replace ReplaceFile(int dir, const std::string& name, const std::string& path,
                    const struct stat* old, std::span<const std::uint8_t> bytes,
                    bool asNew = false) {
  std::string temp;
  int fd = MakeTemporaryFile(dir, name, old ? 0600 : 0666, temp);
  if (fd < 0) return Replace::NotHere;
  Replace result = Replace::Done;
  // Another's file whose owner a new file could not keep is not replaced.
  if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) result = Replace::NotHere;
  if (result == Replace::Done && old && ::fchmod(fd, old->st_mode & 07777) != 0)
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
  if (result == Replace::Done && (asNew ? RenameAsNew(dir, temp.c_str(), name.c_str())
                                        : ::renameat(dir, temp.c_str(), dir, name.c_str())) != 0)
    result = errno == EPERM || errno == EACCES ? Replace::NotHere : Replace::Failed;
  if (result != Replace::Done) {
    int why = errno;
    ::unlinkat(dir, temp.c_str(), 0);
    errno = why;
  }
  SaveUnfinished = 0;
  return result;
}

SaveResult Outcome(Replace replaced) {
  switch (replaced) {
    case Replace::Done:
      return SaveResult::Saved;
    case Replace::Failed:
      return SaveResult::WriteFailed;
    case Replace::NotHere:
      return SaveResult::CannotCreate;
  }
  return SaveResult::WriteFailed;
}

// Saves as SaveHostFileOverLink does, but `name` in the folder `dir` (AT_FDCWD for a
// path), whose lstat `there` is (none: nothing is there). `renamed` tells whether the
// folder holds a new file, whose name is saved only once the folder is flushed.
SaveResult SaveFound(int dir, const std::string& name, const std::string& path,
                     const struct stat* there, std::span<const std::uint8_t> bytes, bool& renamed) {
  renamed = false;
  if (there && S_ISLNK(there->st_mode)) {
    SaveResult result = Outcome(ReplaceFile(dir, name, path, nullptr, bytes));
    renamed = result == SaveResult::Saved;
    return result;
  }
  if (there) {
    // A file without write permission is read-only, for the superuser too, as DOS had it.
    bool denied = ::faccessat(dir, name.c_str(), W_OK, 0) != 0;
    int why = denied ? errno : EACCES;
    if (S_ISDIR(there->st_mode) || denied ||
        (S_ISREG(there->st_mode) && !(there->st_mode & 0222))) {
      errno = S_ISDIR(there->st_mode) ? EISDIR : why;
      return SaveResult::CannotCreate;
    }
    if (!S_ISREG(there->st_mode)) return WriteToDevice(dir, name, bytes);
    if (there->st_nlink > 1) return WriteOver(dir, name, bytes);
  }
  Replace replaced = ReplaceFile(dir, name, path, there, bytes);
  renamed = replaced == Replace::Done;
  if (renamed) return SaveResult::Saved;
  // Written over in place, the old file needs only the room that the new one adds.
  if (there) return WriteOver(dir, name, bytes);
  return Outcome(replaced);
}

}  // namespace

void RemoveUnfinishedSave() {
  if (SaveUnfinished) ::unlinkat(UnfinishedFolder, UnfinishedSave, 0);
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
  struct stat st {};
  bool exists = (followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0;
  // A link that leads nowhere (to a drive not mounted, or round in a loop) stays a link.
  if (!exists && ::lstat(path.c_str(), &st) == 0) return SaveResult::CannotCreate;
  // The file a link points to is the one saved.
  char real[PATH_MAX];
  if (followLinks && exists && ::realpath(path.c_str(), real)) path = real;
  bool renamed = false;
  SaveResult result = SaveFound(AT_FDCWD, path, path, exists ? &st : nullptr, bytes, renamed);
  // The rename is saved only once the directory is on disk too (in the browser, the
  // folder in its storage).
  if (renamed) {
    int dir = ::open(HostDirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      bool flushed = FlushFolder(dir);
      ::close(dir);
      if (!flushed) return SaveResult::WriteFailed;
    }
  }
  return result;
}

}  // namespace

SaveResult SaveHostFileSafely(std::string path, std::span<const std::uint8_t> bytes) {
  return SaveHostFile(std::move(path), bytes, true);
}

SaveResult SaveHostFileOverLink(const std::string& path, std::span<const std::uint8_t> bytes) {
  return SaveHostFile(path, bytes, false);
}

SaveResult SaveFileInFolder(int dir, const std::string& name, const std::string& path,
                            const struct stat* there, std::span<const std::uint8_t> bytes) {
  if (!there) return Outcome(ReplaceFile(dir, name, path, nullptr, bytes, true));
  bool renamed = false;
  return SaveFound(dir, name, path, there, bytes, renamed);
}

bool FlushFolder(int dir) {
  // A file system that cannot flush a directory says EINVAL.
  return ::fsync(dir) == 0 || errno == EINVAL;
}

SaveResult WriteHostFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return SaveResult::CannotCreate;
  bool ok = WriteFully(fd, bytes, NeverGiveUp);
  ok = ::close(fd) == 0 && ok;
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}
