// Where the DOS calls of dos.h get their answers: the host by default, or a view that a
// test puts in its place for its own duration.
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

// The view in force.
DosView& ActiveDosView();

// Puts a view in place for the lifetime of this object, then the one before it back.
class ScopedDosView {
 public:
  explicit ScopedDosView(DosView& view);
  ScopedDosView(const ScopedDosView&) = delete;
  ScopedDosView& operator=(const ScopedDosView&) = delete;
  ~ScopedDosView();

 private:
  DosView* previous_;
};
