#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/host.h"

namespace {

// An extended attribute's value, or none.
std::optional<std::vector<char>> Attribute(const std::string& path, int fd, const char* name) {
  for (;;) {
    ssize_t size =
        fd >= 0 ? ::fgetxattr(fd, name, nullptr, 0) : ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return std::nullopt;
    std::vector<char> value(static_cast<std::size_t>(size));
    size = fd >= 0 ? ::fgetxattr(fd, name, value.data(), value.size())
                   : ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;  // grown meanwhile: again
  }
}

}  // namespace

// One that the new file has already (a security label given to every new file) is left
// as it is.
bool CopyFileAttributes(const std::string& path, int fd) {
  ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENOSYS;  // a file system without them
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::listxattr(path.c_str(), names.data(), names.size());
  if (size < 0) return false;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    std::optional<std::vector<char>> value = Attribute(path, -1, name);
    if (!value) return false;
    if (Attribute("", fd, name) == value) continue;
    if (::fsetxattr(fd, name, value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}
