#include "tools/zylk3tool/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/dos/file_save.h"
#include "platform/dos/host_input.h"

std::string SystemReason() {
  return errno != 0 ? std::strerror(errno) : "write error";
}

void Fail(int code, std::string message) {
  throw ToolFailure{code, std::move(message)};
}

void FailAt(const std::string& file, std::size_t line, std::size_t column,
            const std::string& what) {
  Fail(BadInput, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

std::string* GatheredNotes = nullptr;

void Note(const std::string& text) {
  if (GatheredNotes)
    *GatheredNotes += "zylk3tool: " + text + "\n";
  else
    std::fprintf(stderr, "zylk3tool: %s\n", text.c_str());
}

void ReadInputPieces(const std::string& path,
                     const std::function<void(std::span<const std::uint8_t>)>& take) {
  InputResult read = ReadHostInput(path, MaxInputBytes, take);
  std::string name = path == "-" ? "standard input" : path;
  switch (read.Fault) {
    case InputFault::None:
      return;
    case InputFault::CannotOpen:
      Fail(BadInput, name + ": cannot be read: " + read.Reason);
    case InputFault::IsDirectory:
      Fail(BadInput, name + ": is a directory");
    case InputFault::NotFileOrPipe:
      Fail(BadInput, name + ": is neither a file nor a pipe");
    case InputFault::TooLarge:
      Fail(BadInput, name + ": is larger than 64 MiB, more than any document or print");
    case InputFault::ReadFailed:
      Fail(BadInput, name + ": cannot be read: " + read.Reason);
  }
}

std::vector<std::uint8_t> ReadInputFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  ReadInputPieces(path, [&](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

void RefuseInputAsOutput(const std::string& input, const std::string& output) {
  std::optional<HostFileId> in = HostFileIdOf(input);
  if (in && in == HostFileIdOf(output))
    Fail(BadUsage, output + ": is the input file itself; name another output");
}

std::string NumberedName(const std::string& path, std::size_t n) {
  std::size_t slash = path.rfind('/'), dot = path.rfind('.');
  if (dot == path.npos || (slash != path.npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

namespace {

bool ToStandardOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (!path.empty() && path != "-") return false;
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  if (std::fflush(stdout) != 0 || !written)
    Fail(BadInput, "standard output cannot be written: " + SystemReason());
  return true;
}

void Written(const std::string& path, SaveResult result) {
  switch (result) {
    case SaveResult::Saved:
      return;
    case SaveResult::CannotCreate:
      Fail(BadInput, path + ": cannot be created: " + SystemReason());
    case SaveResult::WriteFailed:
      Fail(BadInput, path + ": cannot be written: " + SystemReason());
  }
}

}  // namespace

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (ToStandardOutput(path, bytes)) return;
  errno = 0;
  Written(path, SaveHostFileSafely(path, bytes));
}

void WriteOutputInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (ToStandardOutput(path, bytes)) return;
  errno = 0;
  Written(path, WriteHostFileInPlace(path, bytes));
}
