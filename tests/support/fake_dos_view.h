// A DOS machine of a test's own making, put in place of the host's view with
// ScopedDosView:
//   FakeDosView dos;
//   dos.Directory = "ZYLK";
//   dos.AddFile("C:\\ZYLK\\ZYLK3.EXE", "");
//   ScopedDosView scoped(dos);
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_view.h"

class FakeDosView : public DosView {
 public:
  // Names as the environment holds them; values as DOS gives them ("C:\ZYLK;C:\BIN").
  std::map<std::string, std::string> Environment;
  char Drive = 'C';
  // The current directory of the current drive ("ZYLK"), empty for the root. The other
  // drives stand at their roots.
  std::string Directory;

  // A file of that name in any case; a relative name counts from the current directory
  // that the view has when the file is looked for.
  void AddFile(std::string_view name, std::string contents);
  // A file that opens, but whose reads fail with access denied.
  void AddUnreadableFile(std::string_view name);

  std::string GetEnv(std::string_view upperName) override;
  bool FileExists(std::string_view name) override;
  char CurrentDrive() override { return Drive; }
  std::string CurrentDirectory(char drive) override;
  int OpenForReading(std::string_view name) override;

 private:
  const std::optional<std::string>* Find(std::string_view name) const;
  // The names as added; no contents for an unreadable file.
  std::map<std::string, std::optional<std::string>> files_;
};

// Puts a view in place of the host's for the lifetime of this object, then the one
// before it back. In the programs that link the probes (link_probes.cpp).
class ScopedDosView {
 public:
  explicit ScopedDosView(DosView& view);
  ScopedDosView(const ScopedDosView&) = delete;
  ScopedDosView& operator=(const ScopedDosView&) = delete;
  ~ScopedDosView();

 private:
  DosView* previous_;
};
