#include "support/fake_dos_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/runtime.h"

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A descriptor that reads the bytes given, like a file of them.
int DescriptorOf(const std::string& contents) {
  int fd = memfd_create("fake-dos-file", MFD_CLOEXEC);
  if (fd < 0) return -DosErrorOf(errno, DosReadFault);
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t put = write(fd, contents.data() + done, contents.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      int error = errno;
      close(fd);
      return -DosErrorOf(error, DosReadFault);
    }
    done += static_cast<std::size_t>(put);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

void FakeDosView::AddFile(std::string_view name, std::string contents) {
  files_[AbsoluteName(name)] = std::move(contents);
}

void FakeDosView::AddUnreadableFile(std::string_view name) {
  files_[AbsoluteName(name)] = std::nullopt;
}

std::string FakeDosView::AbsoluteName(std::string_view name) const {
  std::string rest;
  for (char c : name) rest += c == '/' ? '\\' : c;
  char drive = Upper(Drive);
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = Upper(rest[0]);
    rest.erase(0, 2);
  }
  if (rest.empty() || rest.front() != '\\') {
    std::string directory = drive == Upper(Drive) ? Directory : "";
    rest = "\\" + directory + (directory.empty() ? "" : "\\") + rest;
  }
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == rest.npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
  }
  std::string absolute = {drive, ':'};
  for (const std::string& component : components) absolute += "\\" + component;
  for (char& c : absolute) c = Upper(c);
  return components.empty() ? absolute + "\\" : absolute;
}

std::string FakeDosView::GetEnv(std::string_view upperName) {
  auto entry = Environment.find(std::string(upperName));
  return entry == Environment.end() ? "" : entry->second;
}

bool FakeDosView::FileExists(std::string_view name) {
  return files_.count(AbsoluteName(name)) != 0;
}

std::string FakeDosView::CurrentDirectory(char drive) {
  return Upper(drive) == Upper(Drive) ? Directory : "";
}

int FakeDosView::OpenForReading(std::string_view name) {
  auto file = files_.find(AbsoluteName(name));
  if (file == files_.end()) return -DosFileNotFound;
  // Reading a directory fails, and so stands for a file that cannot be read.
  if (!file->second) {
    int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? -DosErrorOf(errno, DosReadFault) : fd;
  }
  return DescriptorOf(*file->second);
}
