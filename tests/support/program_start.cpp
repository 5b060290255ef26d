/*
 * Puts the process into a known state through environment variables and the global State.
 * StartProgram writes the settings before LoadKeyScript, as UseKeys does, so that the keyboard
 * loads the new script.
 */
#include "support/program_start.h"

#include <cstdlib>

#include "charset/layout_tables.h"
#include "platform/keyboard/keyboard.h"
#include "state/program_state.h"

namespace {

void Set(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

void StartProgram(const ProgramStart& start) {
  for (auto [name, value] : {std::pair{"ZYLK3_VIDEO", &start.Video},
                             {"ZYLK3_ADAPTER", &start.Adapter},
                             {"ZYLK3_KEYS", &start.Keys},
                             {"ZYLK3_PRINTER", &start.Printer},
                             {"ZYLK3_SNAPSHOT", &start.Snapshot}})
    UseSetting(name, *value);
  ResetProgramState();
  LoadKeyScript();
  if (start.LayoutTables) BuildLayoutTables();
}

void ResetProgramState() {
  State = {};
}

void UseSetting(std::string_view name, std::string_view value) {
  // Copied because a string_view need not end in the null that setenv requires.
  const std::string n(name), v(value);
  Set(n.c_str(), v.empty() ? nullptr : v.c_str());
}

void UseKeys(std::string_view script) {
  UseSetting("ZYLK3_KEYS", script);
  LoadKeyScript();
}

ScopedSetting::ScopedSetting(const char* name, const char* value) : name_(name) {
  // Copied before Set, which may invalidate getenv's pointer; old_ stays empty for an unset
  // variable, so the destructor unsets it again.
  if (const char* old = std::getenv(name)) old_ = old;
  Set(name, value);
}

ScopedSetting::~ScopedSetting() {
  Set(name_, old_ ? old_->c_str() : nullptr);
}
