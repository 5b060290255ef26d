// The companion tool's files and messages: inputs read whole, outputs written whole,
// and every failure ending the run with its exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int BadInput = 1;
constexpr int BadUsage = 2;

// Thrown by Fail and caught in main(), which writes the message and ends with the code.
struct ToolFailure {
  int Code;
  std::string Message;
};

[[noreturn]] void Fail(int code, std::string message);
// "FILE:LINE:COLUMN: what", for input that is not what the command takes.
[[noreturn]] void FailAt(const std::string& file, std::size_t line, std::size_t column,
                         const std::string& what);
// A line on stderr that does not stop the run.
void Note(const std::string& text);

// The bytes of a host file, named exactly as given.
std::vector<std::uint8_t> ReadInputFile(const std::string& path);
// The bytes to the file, which they replace only once all of them are written; to
// standard output when no file is named.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes);
