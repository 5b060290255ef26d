// Host files read by their host names, a piece at a time and within a bound: the
// companion tool's inputs, which may be anything a user names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

enum class InputFault {
  None,
  CannotOpen,  // no such file, no permission
  IsDirectory,
  NotRegular,  // named, a FIFO, device or socket, which may never end; Reason says which
  TooLarge,    // more than the bound
  ReadFailed,
};

struct InputResult {
  InputFault Fault = InputFault::None;
  std::string Reason;  // the system's words for CannotOpen and ReadFailed; what NotRegular met
};

// How the caller came to the file: by its name alone, or listed as a regular file by
// its directory (a walk of a folder), so that it is no device and is opened at once.
enum class InputSeen { ByName, ListedRegular };

// Hands the bytes of the file at `path` ("-": standard input) to `take`, in pieces as
// they are read. A named file is read only when it is a regular file, standard input
// also when it is a pipe or a terminal; no more than `limit` bytes are read: a larger
// regular file is refused before its first byte, a pipe when it passes the bound. A
// file named is looked at before it is opened, so that no device is ever opened.
InputResult ReadHostInput(const std::string& path, std::size_t limit,
                          const std::function<void(std::span<const std::uint8_t>)>& take,
                          InputSeen seen = InputSeen::ByName);

// Whether standard input is a terminal, where a user would type, rather than a file or a
// pipe that brings an input.
bool StandardInputIsTerminal();

// A standard stream that the run was started without is held by a descriptor open the
// other way (standard output by one only for reading), so that no file opened later
// takes its number and a write to it fails as a write to a closed one should.
void HoldClosedStandardStreams();

// The errno of a write to standard output of no bytes: what refuses every write there
// (a stream closed at the start), or 0.
int StandardOutputFault();

// Which file a host path names (device and inode), for telling two names of one file
// apart; none for "-" and for a path that names nothing yet.
struct HostFileId {
  unsigned long long Device, Inode;
  friend bool operator==(const HostFileId&, const HostFileId&) = default;
};
std::optional<HostFileId> HostFileIdOf(const std::string& path);
