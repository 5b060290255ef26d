/*
 * Saves bytes under a name that is still free, trying numbered names in one directory and turning
 * to a second directory when the first gives nothing. A path comes back only after the bytes were
 * written, synced and closed without error.
 */
#include "platform/dos/rescue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos/write_fully.h"
#include "platform/settings.h"

namespace {

constexpr int MostNumbered = 999;

// The first free name in `dir`, written whole; empty when the directory takes none.
std::string WriteIn(const std::string& dir, std::span<const std::uint8_t> bytes) {
  for (int n = 0; n <= MostNumbered; ++n) {
    std::string path = dir + "/zylk3.save" + (n == 0 ? "" : "." + std::to_string(n));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes the check and the creation one step, so a taken name just leads to the next
    // number.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "";
    bool ok = WriteFully(fd, bytes, NeverGiveUp) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) return path;
    ::unlink(path.c_str());
    return "";
  }
  return "";
}

}  // namespace

std::string WriteRescueFile(std::span<const std::uint8_t> bytes) {
  char cwd[PATH_MAX];
  std::string path = ::getcwd(cwd, sizeof cwd) ? WriteIn(cwd, bytes) : "";
  std::string home = Setting("HOME");
  if (path.empty() && !home.empty()) path = WriteIn(home, bytes);
  return path;
}
