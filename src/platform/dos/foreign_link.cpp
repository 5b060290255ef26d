#include "platform/dos/foreign_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <string_view>

namespace {

// The kernel's own bound on the links of one path.
constexpr int MostLinks = 40;

void PushComponents(std::deque<std::string>& pending, std::string_view path) {
  std::deque<std::string> components;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view component = path.substr(0, slash);
    if (!component.empty() && component != ".") components.emplace_back(component);
    path.remove_prefix(slash == path.npos ? path.size() : slash + 1);
  }
  pending.insert(pending.begin(), components.begin(), components.end());
}

bool IsForeign(const struct stat& link, const std::string& directory) {
  struct stat dir {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &dir) != 0) return false;
  bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid;
}

}  // namespace

bool FollowsForeignLink(const std::string& path) {
  // `reached` holds no link, each one met being replaced by what it leads to, so that
  // ".." in it is the parent of the directory it names.
  std::string reached = path.starts_with('/') ? "/" : "";
  std::deque<std::string> pending;
  PushComponents(pending, path);
  for (int links = 0; !pending.empty();) {
    std::string component = std::move(pending.front());
    pending.pop_front();
    std::string next =
        reached.empty() || reached.ends_with('/') ? reached + component : reached + "/" + component;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) return false;
    if (!S_ISLNK(st.st_mode)) {
      reached = std::move(next);
      continue;
    }
    if (IsForeign(st, reached)) return true;
    // A loop: the save's own open fails on it.
    if (++links > MostLinks) return false;
    char target[PATH_MAX];
    ssize_t n = ::readlink(next.c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    std::string_view to(target, static_cast<std::size_t>(n));
    if (to.starts_with('/')) reached.assign(1, '/');
    PushComponents(pending, to);
  }
  return false;
}
