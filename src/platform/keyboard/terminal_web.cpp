// The page's text screen as the terminal of the text phase: its keys are the page's
// keys, and a line is read as DOS reads one.
#include <string>

#include "platform/host.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/keyboard.h"

bool TerminalInputEnded() {
  return false;
}

std::optional<KeyPair> TerminalReadKey() {
  PumpHostKeys(-1);
  return std::nullopt;
}

// A line is read as DOS reads one; a break request ends it early.
std::string TerminalReadLine(std::size_t room) {
  std::string line;
  while (!BreakRequested()) {
    std::optional<KeyPair> key = TakeTypedKey();
    if (!key) {
      PumpHostKeys(-1);
    } else if (EditLine(line, *key, room)) {
      break;
    }
  }
  return line;
}

// What was typed and not read is in the keyboard buffer, which its owner empties.
void ResetTerminalInput() {}
void RestoreTerminal() {}
