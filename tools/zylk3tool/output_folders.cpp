#include "tools/zylk3tool/output_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/dos/file_save.h"
#include "platform/dos/foreign_link.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

constexpr int FolderFlags = O_DIRECTORY | O_CLOEXEC;
// Folders held open between two settlings at most: where each file has a folder of its
// own, the oldest is flushed and closed early.
constexpr std::size_t MostHeldOpen = 64;

// A folder opened to be flushed; one the user may search but not list (a drop box made
// by someone else) is held only to name files in it, and left unflushed, as a save of
// one file into it is.
OutputFolders::Opened OpenFolder(int at, const char* name, int follow) {
  int fd = ::openat(at, name, O_RDONLY | FolderFlags | follow);
  if (fd >= 0 || errno != EACCES) return {fd, true};
  return {::openat(at, name, O_PATH | FolderFlags | follow), false};
}

}  // namespace

OutputFolders::~OutputFolders() {
  CloseAll(false);
  if (top_.Fd >= 0) ::close(top_.Fd);
}

OutputFolders::Opened OutputFolders::Top(const std::string& directory, const std::string& path,
                                         bool make) {
  if (top_.Fd >= 0 && directory == directory_) return top_;
  if (top_.Fd >= 0) {
    CloseAll(false);
    ::close(top_.Fd);
    top_.Fd = -1;
  }
  std::error_code unused;
  if (make) std::filesystem::create_directories(directory, unused);
  if (FollowsForeignLink(directory))
    Fail(BadInput, Shown(path) + ": cannot be written: " + std::strerror(EACCES));
  // DIR itself is followed as given.
  top_ = OpenFolder(AT_FDCWD, directory.c_str(), 0);
  if (top_.Fd < 0 && (make || errno != ENOENT))
    Fail(BadInput, Shown(path) + ": cannot be created: " + SystemReason());
  directory_ = directory;
  return top_;
}

int OutputFolders::Open(const std::string& directory, const std::string& path, std::string& name,
                        bool make) {
  std::size_t slash = path.rfind('/');
  std::string folder = path.substr(0, slash);
  name = path.substr(slash + 1);
  if (top_.Fd >= 0 && directory == directory_) {
    auto it = std::ranges::find(opened_, folder, &Folder::Path);
    if (it != opened_.end()) {
      std::rotate(it, it + 1, opened_.end());  // the current one, kept open at a Settle
      return opened_.back().Held.Fd;
    }
  }
  Opened opened = Top(directory, path, make);
  if (opened.Fd < 0) return -1;
  std::filesystem::path walked = directory;
  for (const std::filesystem::path& part :
       std::filesystem::path(folder).lexically_relative(directory)) {
    if (part == ".") continue;
    walked /= part;
    Opened next = OpenFolder(opened.Fd, part.c_str(), O_NOFOLLOW);
    if (next.Fd < 0 && errno == ENOENT && make &&
        (::mkdirat(opened.Fd, part.c_str(), 0777) == 0 || errno == EEXIST))
      next = OpenFolder(opened.Fd, part.c_str(), O_NOFOLLOW);
    int why = errno;
    // Opened without following, a link says ELOOP or, as a directory is asked for, ENOTDIR.
    struct stat st {};
    bool link = next.Fd < 0 && (why == ELOOP || why == ENOTDIR) &&
                ::fstatat(opened.Fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode);
    if (opened.Fd != top_.Fd) ::close(opened.Fd);
    if (next.Fd < 0 && why == ENOENT && !make) return -1;
    if (link)
      Fail(BadInput,
           Shown(walked.string()) + ": is a link; outputs are not written through links under -d");
    if (next.Fd < 0) Fail(BadInput, Shown(path) + ": cannot be created: " + std::strerror(why));
    opened = next;
  }
  if (opened.Fd == top_.Fd) opened.Fd = ::fcntl(top_.Fd, F_DUPFD_CLOEXEC, 0);
  if (opened_.size() >= MostHeldOpen) {
    Flush(opened_.front());
    ::close(opened_.front().Held.Fd);
    opened_.erase(opened_.begin());
  }
  opened_.push_back({folder, opened});
  return opened.Fd;
}

void OutputFolders::Flush(const Folder& folder) {
  if (folder.Held.Flushable && !FlushFolder(folder.Held.Fd) && failure_.empty())
    failure_ = "the folder of its output cannot be flushed to disk: " + SystemReason();
}

std::string OutputFolders::Settle() {
  for (const Folder& folder : opened_) Flush(folder);
  CloseAll(true);
  return std::exchange(failure_, "");
}

void OutputFolders::CloseAll(bool keepCurrent) {
  std::size_t keep = keepCurrent && !opened_.empty() ? 1 : 0;
  for (std::size_t k = 0; k + keep < opened_.size(); ++k) ::close(opened_[k].Held.Fd);
  opened_.erase(opened_.begin(), opened_.end() - static_cast<std::ptrdiff_t>(keep));
}
