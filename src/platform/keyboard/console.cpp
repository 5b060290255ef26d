#include "platform/keyboard/console.h"

#include "platform/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "platform/video/video.h"

void ConsoleWrite(std::string_view text) {
  if (BreakRequested()) ActOnBreak();
  ConsoleWriteRaw(text);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}

void Beep() {
  ConsoleWrite("\a");
  if (VideoIsWindow()) SoundBeep();
}

// As DOS reads a line: typed characters are echoed, Backspace takes the last one back,
// Enter ends the line; what does not fit is neither kept nor shown.
bool EditLine(std::string& line, KeyPair key, std::size_t room) {
  if (key.Ascii == '\r') {
    ConsoleWrite("\r\n");
    return true;
  }
  if (key.Ascii == '\b') {
    if (!line.empty()) {
      line.pop_back();
      ConsoleWrite("\b \b");
    }
  } else if (key.Ascii >= 32 && key.Ascii != 127 && line.size() < room) {
    line += static_cast<char>(key.Ascii);
    ConsoleWrite(line.substr(line.size() - 1));
  }
  return false;
}
