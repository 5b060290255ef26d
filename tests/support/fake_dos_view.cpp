#include "support/fake_dos_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos/program_search.h"
#include "platform/runtime.h"

namespace {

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
  files_[std::string(name)] = std::move(contents);
}

void FakeDosView::AddUnreadableFile(std::string_view name) {
  files_[std::string(name)] = std::nullopt;
}

// Names are compared as the font search makes them absolute, with this view in place.
const std::optional<std::string>* FakeDosView::Find(std::string_view name) const {
  std::string wanted = AbsoluteName(name);
  for (const auto& [stored, contents] : files_)
    if (AbsoluteName(stored) == wanted) return &contents;
  return nullptr;
}

std::string FakeDosView::GetEnv(std::string_view upperName) {
  auto entry = Environment.find(std::string(upperName));
  return entry == Environment.end() ? "" : entry->second;
}

bool FakeDosView::FileExists(std::string_view name) {
  return Find(name) != nullptr;
}

std::string FakeDosView::CurrentDirectory(char drive) {
  return AsciiUpper(drive) == AsciiUpper(Drive) ? Directory : "";
}

int FakeDosView::OpenForReading(std::string_view name) {
  const std::optional<std::string>* file = Find(name);
  if (!file) return -DosFileNotFound;
  // Reading a directory fails, and so stands for a file that cannot be read.
  if (!*file) {
    int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? -DosErrorOf(errno, DosReadFault) : fd;
  }
  return DescriptorOf(**file);
}
