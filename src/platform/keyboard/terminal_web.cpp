// The page's text screen as the terminal of the text phase: its keys are the page's
// keys, and a line is read as DOS reads one.
#include <sys/stat.h>

#include <string>

#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/keyboard_web.h"
#include "platform/keyboard/terminal.h"

namespace {

// The page starts the program as a login shell would, with the file mask 022:
// emscripten's own masks every permission, and the files saved would be unreadable.
[[maybe_unused]] const mode_t StartMask = ::umask(022);

}  // namespace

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
