// The companion tool's files and messages: inputs read whole, outputs written whole,
// and every failure ending the run with its exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/host_input.h"

constexpr int BadInput = 1;
constexpr int BadUsage = 2;
// A file that to-text --salvage had to mend.
constexpr int Salvaged = 3;

// Thrown by Fail and caught in main(), which writes the message and ends with the code.
struct ToolFailure {
  int Code;
  std::string Message;
};

[[noreturn]] void Fail(int code, std::string message);
// The system's words for the failure that errno holds.
std::string SystemReason();
// "FILE:LINE:COLUMN: what", for input that is not what the command takes.
[[noreturn]] void FailAt(const std::string& file, std::size_t line, std::size_t column,
                         const std::string& what);
// A line on stderr that does not stop the run; gathered with the other messages of its
// file instead while GatheredNotes is set (a file of a batch).
void Note(const std::string& text);
extern std::string* GatheredNotes;

// No input is larger: ten thousand times the largest document, and the damaged files
// that the salvage reads can be long, but a sparse file of gigabytes is refused at once.
constexpr std::size_t MaxInputBytes = 64 * 1024 * 1024;

// The bytes of a host file, named exactly as given ("-": standard input), handed on as
// they are read; only a regular file or a pipe of at most MaxInputBytes is read.
void ReadInputPieces(const std::string& path,
                     const std::function<void(std::span<const std::uint8_t>)>& take,
                     InputSeen seen = InputSeen::ByName);
// The same, all at once.
std::vector<std::uint8_t> ReadInputFile(const std::string& path,
                                        InputSeen seen = InputSeen::ByName);
// Bad usage when the output names the very file of the input (a link or another name
// of it too): writing would destroy what is being read.
void RefuseInputAsOutput(const std::string& input, const std::string& output);
// NAME.EXT as the nth of several files: NAME-n.EXT (NAME-n without an extension).
std::string NumberedName(const std::string& path, std::size_t n);
// The bytes to the file, which they replace only once all of them are written; to
// standard output when no file is named, the name is "-", or a link to the standard
// output itself (/dev/stdout). Any other link at the path is itself replaced, never
// written through: the tool runs as root over files from elsewhere, and in a shared
// directory another user's link could lead to any file. A link to a directory, a
// device or a pipe is refused.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes);
// The same for the file `name` in the folder held open as `dir`, where lstat found
// `there`; `path` names it in the messages. Without `there`, false when something has
// the name: it is left as it is.
bool WriteOutputInFolder(int dir, const std::string& name, const std::string& path,
                         const struct stat* there, std::span<const std::uint8_t> bytes);
// The bytes into the file itself, for a caller that holds it open and reads it back (a
// file manager's thumbnail); a link there is refused, since renaming over it would
// leave the caller's file empty. To standard output as WriteOutput.
void WriteOutputInPlace(const std::string& path, std::span<const std::uint8_t> bytes);
// A file name as the reports show it: as it is, unless it holds a control character
// or bytes that are not printable UTF-8; then quoted as a shell reads it back
// ('a'$'\n''b'), so that every line of a report is about one file.
std::string Shown(const std::string& name);
