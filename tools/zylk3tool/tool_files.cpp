#include "tools/zylk3tool/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/dos/file_save.h"

void Fail(int code, std::string message) {
  throw ToolFailure{code, std::move(message)};
}

void FailAt(const std::string& file, std::size_t line, std::size_t column,
            const std::string& what) {
  Fail(BadInput, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

void Note(const std::string& text) {
  std::fprintf(stderr, "zylk3tool: %s\n", text.c_str());
}

std::vector<std::uint8_t> ReadInputFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) Fail(BadInput, path + ": is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(BadInput, path + ": cannot be read: " + std::generic_category().message(errno));
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) Fail(BadInput, path + ": cannot be read");
  return bytes;
}

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) {
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (std::fflush(stdout) != 0 || !written) Fail(BadInput, "standard output cannot be written");
    return;
  }
  switch (SaveHostFileSafely(path, bytes)) {
    case SaveResult::Saved:
      return;
    case SaveResult::CannotCreate:
      Fail(BadInput, path + ": cannot be created");
    case SaveResult::WriteFailed:
      Fail(BadInput, path + ": cannot be written");
  }
}
