/*
 * Maps DOS names onto the host's file system and answers the view's questions from it. HostPathOf
 * does the central work: it walks a name component by component and has MatchInDirectory search a
 * directory only where a component does not exist as written. HostView's file calls go through it
 * first, and take an empty path as the sign of a name that stands for nothing. The single HostView
 * is made on first use and holds no state: environment and working directory are read afresh at
 * each call.
 */
#include "platform/dos/dos_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos/dos.h"
#include "platform/runtime.h"

// Not blocking on a FIFO, nor taking a terminal on as ours, before it is refused.
int OpenHostFileForReading(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -DosErrorOf(errno, DosReadFault);
  struct stat info;
  // Checked on the open descriptor and not on the path, so the file judged is the very one that
  // will be read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -DosAccessDenied;
  }
  // Not blocking mattered only for the opening; the caller gets a descriptor with ordinary
  // blocking reads.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  // With lstat, a link that leads nowhere still counts as a name that exists, and no entry in
  // another case is taken in its place.
  return lstat(path.c_str(), &info) == 0;
}

// Whether the host file is the executable of this process, however it is reached.
bool IsRunningProgram(const std::string& path) {
  struct stat self, info;
  return stat("/proc/self/exe", &self) == 0 && stat(path.c_str(), &info) == 0 &&
         self.st_dev == info.st_dev && self.st_ino == info.st_ino;
}

std::vector<std::string> EntriesOf(const std::string& directory) {
  std::vector<std::string> names;
  // An empty directory is the prefix before the first component of a relative name, hence the
  // working directory. One that cannot be opened has no entries, so nothing in it matches.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

// The entry of the directory that a component written in any case stands for: the first
// in byte order of those that match, the running program itself for its NAME.EXE.
std::optional<std::string> MatchInDirectory(const std::string& directory, std::string_view written,
                                            bool last) {
  std::optional<std::string> found, self;
  std::string_view stem;
  // For TOOL.EXE the stem is TOOL: an entry "tool" is taken if it is the running program and no
  // entry matches TOOL.EXE itself. The length test keeps a bare .EXE from having an empty stem.
  if (last && written.size() > 4 && SameLetters(written.substr(written.size() - 4), ".exe"))
    stem = written.substr(0, written.size() - 4);
  for (const std::string& name : EntriesOf(directory)) {
    if (SameLetters(name, written)) {
      // readdir promises no order, so the smallest name is kept to make the choice stable: of
      // README and Readme, "readme" gets README.
      if (!found || name < *found) found = name;
    } else if (!stem.empty() && SameLetters(name, stem) && (!self || name < *self) &&
               IsRunningProgram(directory + name)) {
      self = name;
    }
  }
  return found ? found : self;
}

std::string DosPathList(std::string_view hostPath) {
  std::string list;
  for (;;) {
    std::size_t end = hostPath.find(':');
    std::string entry(hostPath.substr(0, end));
    for (char& c : entry)
      if (c == '/') c = '\\';
    list += entry.empty() ? "." : entry.front() == '\\' ? "C:" + entry : entry;
    if (end == std::string_view::npos) return list;
    list += ';';
    hostPath.remove_prefix(end + 1);
  }
}

class HostView : public DosView {
 public:
  std::string GetEnv(std::string_view upperName) override {
    // The explicit length of 2 makes the NUL one of the characters searched for; a plain literal
    // would end before it.
    if (upperName.empty() || upperName.find_first_of(std::string_view("=\0", 2)) != upperName.npos)
      return "";
    const char* value = std::getenv(std::string(upperName).c_str());
    if (!value) return "";
    return upperName == "PATH" ? DosPathList(value) : value;
  }

  bool FileExists(std::string_view name) override {
    std::string path = HostPathOf(name);
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }

  char CurrentDrive() override { return 'C'; }

  std::string CurrentDirectory(char drive) override {
    if (drive != 'C' && drive != 'c') return "";
    std::error_code error;
    std::string directory = std::filesystem::current_path(error).string();
    if (error || directory.empty() || directory.front() != '/') return "";
    directory.erase(0, 1);
    for (char& c : directory)
      if (c == '/') c = '\\';
    return directory;
  }

  int OpenForReading(std::string_view name) override {
    std::string path = HostPathOf(name);
    if (path.empty()) return -DosPathNotFound;
    return OpenHostFileForReading(path);
  }
};

}  // namespace

DosView& HostDosView() {
  static HostView view;
  return view;
}

std::string HostPathOf(std::string_view name) {
  if (name.empty() || name.find('\0') != name.npos) return "";
  if (name.size() >= 2 && name[1] == ':' && AsciiLower(name[0]) >= 'a' &&
      AsciiLower(name[0]) <= 'z') {
    // Drive C: is the host root; no other drive letter names anything here.
    if (AsciiLower(name[0]) != 'c') return "";
    name.remove_prefix(2);
  }
  std::string written(name);
  for (char& c : written)
    if (c == '\\') c = '/';

  // Only a leading separator makes the path absolute: C:\WORK starts at the root, C:WORK at the
  // working directory.
  std::string path = !written.empty() && written.front() == '/' ? "/" : "";
  std::size_t start = 0;
  while (start < written.size()) {
    std::size_t end = written.find('/', start);
    if (end == written.npos) end = written.size();
    std::string_view component = std::string_view(written).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string next = path + std::string(component);
    if (component != "." && component != ".." && !Exists(next)) {
      // Without a match the component stays as written, so the name of a file yet to be made keeps
      // the caller's letters.
      if (auto match = MatchInDirectory(path, component, end == written.size()))
        next = path + *match;
    }
    path = next + "/";
  }
  // The separator after the last component stays only where the name had one.
  if (path.size() > 1 && written.back() != '/') path.pop_back();
  // Only a bare drive, C:, leaves the path empty here. It means the working directory, and must
  // not come out as the empty result that refuses a name.
  return path.empty() ? "." : path;
}
