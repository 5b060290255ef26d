// The page's text screen as the terminal of the text phase: its keys are the page's
// keys, and a line is read as DOS reads one.
#include <string>

#include "platform/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/keyboard_web.h"
#include "platform/terminal.h"

bool TerminalInputEnded() {
  return false;
}

std::optional<KeyPair> TerminalReadKey() {
  PumpPageKeys(-1);
  return std::nullopt;
}

// Typed characters are echoed, Backspace takes the last one back, Enter ends the line;
// a break request ends it early.
std::string TerminalReadLine(std::size_t room) {
  std::string line;
  while (!BreakRequested()) {
    std::optional<KeyPair> key = TakeTypedKey();
    if (!key) {
      PumpPageKeys(-1);
    } else if (key->Ascii == '\r') {
      ConsoleWrite("\r\n");
      break;
    } else if (key->Ascii == '\b') {
      if (line.empty()) continue;
      line.pop_back();
      ConsoleWrite("\b \b");
    } else if (key->Ascii >= 32 && key->Ascii != 127 && line.size() < room) {
      line += static_cast<char>(key->Ascii);
      ConsoleWrite(line.substr(line.size() - 1));
    }
  }
  return line;
}

// What was typed and not read is in the keyboard buffer, which its owner empties.
void DiscardTerminalInput() {}
void ResetTerminalInput() {}
void RestoreTerminal() {}
