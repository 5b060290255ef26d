// A DOS view of the host: drive letters, backslashes, names in any letter case.
// Drive C: is the host root; its current directory is the host working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value of an environment variable (the name compared in upper case), empty when
// there is none. PATH comes the DOS way: C:\usr\bin;C:\bin;.
std::string DosGetEnv(std::string_view name);

// Whether the name is that of an existing file (not a directory).
bool DosFileExists(std::string_view name);

// The current drive letter, upper case ('C').
char DosCurrentDrive();
// The current directory of a drive without drive and leading backslash ("WORK\ZYLK"),
// empty for the root.
std::string DosCurrentDirectory(char drive);

// Where a link of that name leads, through every link on the way: the absolute DOS name
// of the file at the end. Empty where the name is no link, or the link leads nowhere.
std::string DosLinkTarget(std::string_view name);
// The absolute DOS name of this program's own executable file.
std::string DosRunningProgram();

// Whether the name is that of something other than a file or a directory: a pipe or
// a device, which the editor does not read documents from.
bool DosIsDevice(std::string_view name);
// The same of a host path taken as it is.
bool HostIsDevice(const std::string& path);

// A file opened by its DOS name. Results are DOS error numbers, 0 for success.
class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  int OpenForReading(std::string_view name);
  // The file of a host path taken as it is, as the shell gave it on the command line.
  int OpenHostForReading(const std::string& path);
  // The open file's size in bytes.
  std::uint64_t Size() const;
  // Up to `count` bytes; gives the number read (short at the end) or -(DOS error),
  // the read fault once the run has been told to end.
  long Read(std::uint8_t* buffer, std::size_t count);
  int Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
