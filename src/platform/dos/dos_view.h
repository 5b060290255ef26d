// Where the DOS calls of dos.h get their answers: the host's view (dos_host.h), which
// a test may put a view of its own making in place of.
#pragma once

#include <string>
#include <string_view>

class DosView {
 public:
  virtual ~DosView() = default;

  // The value of the variable of that name, which the caller has put in upper case.
  virtual std::string GetEnv(std::string_view upperName) = 0;
  virtual bool FileExists(std::string_view name) = 0;
  virtual char CurrentDrive() = 0;
  virtual std::string CurrentDirectory(char drive) = 0;
  // A read-only descriptor of the file's bytes, or -(DOS error).
  virtual int OpenForReading(std::string_view name) = 0;
};
