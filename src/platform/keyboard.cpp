// Placeholder until the keyboard lands.
#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/runtime.h"
void LoadKeyScript() {}
KeyPair BiosReadKey() {
  // No key can be given here, so asking for one ends the run with 124.
  EndProgram(124);
}
bool BreakRequested() {
  return false;
}
void ActOnBreak() {}
std::string ConsoleReadLine() {
  return "";
}
