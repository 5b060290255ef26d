/*
 * Brings input files in and takes results and messages out. A fault on either way ends in Fail,
 * which throws a ToolFailure, so callers get whole data or an exception. The path writers try
 * standard output first, then save, and Written turns the save's result into a message. That
 * message takes its reason from errno, so the writers clear errno just before the call that may
 * fail.
 */
#include "tools/zylk3tool/tool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "charset/glyph_characters.h"
#include "platform/dos/file_save.h"
#include "platform/dos/host_input.h"

// With errno at 0 a short write still gets some words; without the clearing beforehand, an older
// error would be given as the reason.
std::string SystemReason() {
  return errno != 0 ? std::strerror(errno) : "write error";
}

// This must not return: the switches below have no break after it and would run on into the next
// case.
void Fail(int code, std::string message) {
  throw ToolFailure{code, std::move(message)};
}

void FailAt(const std::string& file, std::size_t line, std::size_t column,
            const std::string& what) {
  Fail(BadInput,
       Shown(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

std::string* GatheredNotes = nullptr;

// While GatheredNotes is set, the string it points to must stay alive, as notes are appended to it
// instead of printed.
void Note(const std::string& text) {
  if (GatheredNotes)
    *GatheredNotes += "zylk3tool: " + text + "\n";
  else
    std::fprintf(stderr, "zylk3tool: %s\n", text.c_str());
}

// The fault is known only once the read is over, so `take` may already have been given pieces when
// this throws.
void ReadInputPieces(const std::string& path,
                     const std::function<void(std::span<const std::uint8_t>)>& take,
                     InputSeen seen) {
  InputResult read = ReadHostInput(path, MaxInputBytes, take, seen);
  std::string name = path == "-" ? "standard input" : Shown(path);
  switch (read.Fault) {
    case InputFault::None:
      return;
    case InputFault::CannotOpen:
      Fail(BadInput, name + ": cannot be read: " + read.Reason);
    case InputFault::IsDirectory:
      Fail(BadInput, name + ": is a directory");
    case InputFault::NotRegular:
      if (path == "-") Fail(BadInput, name + ": is neither a file nor a pipe");
      Fail(BadInput, name + ": is " + read.Reason +
                         ", not a regular file (a pipe goes to standard input, -)");
    case InputFault::TooLarge:
      Fail(BadInput, name + ": is larger than 64 MiB, more than any document or print");
    case InputFault::ReadFailed:
      Fail(BadInput, name + ": cannot be read: " + read.Reason);
  }
}

std::vector<std::uint8_t> ReadInputFile(const std::string& path, InputSeen seen) {
  std::vector<std::uint8_t> bytes;
  ReadInputPieces(
      path,
      [&](std::span<const std::uint8_t> piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
      },
      seen);
  return bytes;
}

void RefuseInputAsOutput(const std::string& input, const std::string& output) {
  std::optional<HostFileId> in = HostFileIdOf(input);
  // The input must have an id of its own before the two are compared, because two empty optionals
  // are equal and would refuse a pair of files that both lack one.
  if (in && in == HostFileIdOf(output))
    Fail(BadUsage, Shown(output) + ": is the input file itself; name another output");
}

// With n = 2, a.b/out.png becomes a.b/out-2.png. In a.b/out the last dot stands before the slash
// and belongs to the folder, so the number goes at the end: a.b/out-2.
std::string NumberedName(const std::string& path, std::size_t n) {
  std::size_t slash = path.rfind('/'), dot = path.rfind('.');
  if (dot == path.npos || (slash != path.npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

namespace {

// What a link at the path leads to; none where the path is no link, or one that leads
// nowhere.
std::optional<struct stat> LinkTarget(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself; stat then overwrites `st` with what the link leads to, and
  // fails for a link that leads nowhere.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) != 0)
    return {};
  return st;
}

// No name, "-", or a link that leads to the standard output itself (/dev/stdout).
bool ToStandardOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Device and inode together identify a file, so the link is matched whatever its name. A path
  // that is no link returns false here and is saved as a file.
  if (!path.empty() && path != "-") {
    std::optional<struct stat> target = LinkTarget(path);
    struct stat out {};
    if (!target || ::fstat(STDOUT_FILENO, &out) != 0 || target->st_dev != out.st_dev ||
        target->st_ino != out.st_ino)
      return false;
  }
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  // The flush runs even after a short write, and it is where a full disk may first show, as fwrite
  // can leave bytes in the buffer.
  if (std::fflush(stdout) != 0 || !written)
    Fail(BadInput, "standard output cannot be written: " + SystemReason());
  return true;
}

void Written(const std::string& path, SaveResult result) {
  switch (result) {
    case SaveResult::Saved:
      return;
    case SaveResult::CannotCreate:
      Fail(BadInput, Shown(path) + ": cannot be created: " + SystemReason());
    case SaveResult::WriteFailed:
      Fail(BadInput, Shown(path) + ": cannot be written: " + SystemReason());
  }
}

}  // namespace

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (ToStandardOutput(path, bytes)) return;
  // A link to what is no file is neither written through, as a planted one would have
  // it (to a disk's device), nor replaced: in /dev such a link is the system's own.
  if (std::optional<struct stat> target = LinkTarget(path); target && !S_ISREG(target->st_mode))
    Fail(BadInput, Shown(path) + ": is a link to " +
                       (S_ISDIR(target->st_mode) ? "a directory" : "a device or a pipe") +
                       ", not to a file; name what it leads to itself");
  // Looking up a new path has just set errno to ENOENT, which must not pass for the reason of a
  // failed save.
  errno = 0;
  Written(path, SaveHostFileOverLink(path, bytes));
}

bool WriteOutputInFolder(int dir, const std::string& name, const std::string& path,
                         const struct stat* there, std::span<const std::uint8_t> bytes) {
  errno = 0;
  SaveResult result = SaveFileInFolder(dir, name, path, there, bytes);
  // With no `there`, a name found taken is reported as false, for the caller to deal with; this
  // has to be tested before Written, which would throw.
  if (!there && result == SaveResult::WriteFailed && errno == EEXIST) return false;
  Written(path, result);
  return true;
}

void WriteOutputInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (ToStandardOutput(path, bytes)) return;
  errno = 0;
  SaveResult result = WriteHostFileInPlace(path, bytes);
  struct stat st {};
  // The link is looked for only after the failure, to name a clearer cause than the system's
  // reason.
  if (result == SaveResult::CannotCreate && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    Fail(BadInput, Shown(path) + ": is a link; the picture is not written through it");
  Written(path, result);
}

namespace {

// The length of the printable character at the start of `rest`, or 0 for a control
// character, a C1 control or bytes that are not UTF-8.
std::size_t PrintableLength(std::string_view rest) {
  std::string_view after = rest;
  char32_t c = TakeUtf8Character(after);
  bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  // Decoding moves `after` past the character, so the difference in size is its length in bytes: 2
  // for é.
  return c == NotUtf8 || control ? 0 : rest.size() - after.size();
}

}  // namespace

// A name of printable characters comes back unchanged, spaces and quotes included. One with a line
// feed between a and b becomes 'a'$'\n''b', which keeps control characters off the terminal and
// which a shell such as bash joins back into the name.
std::string Shown(const std::string& name) {
  std::string_view rest = name;
  bool plain = true;
  for (std::size_t i = 0; plain && i < rest.size();) {
    std::size_t n = PrintableLength(rest.substr(i));
    plain = n > 0;
    i += n;
  }
  if (plain) return name;
  // Printable runs in single quotes, the rest as $'...' escapes, side by side.
  std::string shown;
  while (!rest.empty()) {
    if (PrintableLength(rest) > 0) {
      shown += '\'';
      // A quote cannot stand inside single quotes, so it closes them, follows escaped and opens
      // them again.
      for (std::size_t n; !rest.empty() && (n = PrintableLength(rest)) > 0; rest.remove_prefix(n))
        shown += rest[0] == '\'' ? std::string("'\\''") : std::string(rest.substr(0, n));
      shown += '\'';
    } else {
      shown += "$'";
      // Bytes go one at a time, as a length of 0 does not tell how many belong together: U+0085
      // comes out as \302\205.
      for (; !rest.empty() && PrintableLength(rest) == 0; rest.remove_prefix(1)) {
        static constexpr std::string_view Letters = "abtnvfr";
        // Unsigned, so that bytes from 128 up stay positive and give three octal digits. Bytes 7
        // to 13 pick their letter by b - 7: a line feed, 10, takes index 3, n.
        auto b = static_cast<unsigned char>(rest[0]);
        char escape[8];
        if (b >= 7 && b <= 13)
          std::snprintf(escape, sizeof escape, "\\%c", Letters[b - 7]);
        else
          std::snprintf(escape, sizeof escape, "\\%03o", b);
        shown += escape;
      }
      shown += '\'';
    }
  }
  return shown;
}
