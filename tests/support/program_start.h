// Where a test of the program's own code starts, and a benchmark too: the program's
// variables as a run begins them, and the stand-in hardware's settings as the test
// names them, every other one unset, so that no test starts from what another left.
// What a fresh start means is said here once; the rooms a test draws on beyond these
// it starts itself (StartHeadlessGraphics, StartScreen).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ProgramStart {
  // The settings of the stand-in hardware, as the environment hands them to the
  // platform; an empty one is unset.
  std::string Video = "headless";
  std::string Adapter = "";
  std::string Keys = "";
  std::string Printer = "";
  std::string Snapshot = "";
  // The layout tables built, for tests of what goes by glyph.
  bool LayoutTables = false;
};

// The program's variables and its settings afresh, the keyboard with the key script
// loaded, and the rooms asked for started.
void StartProgram(const ProgramStart& start = {});
// The program's variables alone afresh, as a run begins them; the settings stay.
void ResetProgramState();

// One setting changed within a test (empty: unset), until the next StartProgram.
void UseSetting(std::string_view name, std::string_view value);
// The keys a test goes on with: ZYLK3_KEYS set, and the keyboard loaded afresh.
void UseKeys(std::string_view script);

// Any environment variable of the host (PATH, say) set, or unset without a value, for
// the lifetime of this object, and then put back as it was.
class ScopedSetting {
 public:
  ScopedSetting(const char* name, const char* value);
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;
  ~ScopedSetting();

 private:
  const char* name_;
  std::optional<std::string> old_;
};
