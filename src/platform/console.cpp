/*
 * Writes text to standard output and sounds the bell. ConsoleWrite acts on a pending break first;
 * ConsoleWriteRaw leaves that check out.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/beep.h"
#include "platform/keyboard/keyboard.h"
#include "platform/signal_wake.h"
#include "platform/video/video.h"

void ConsoleWriteRaw(std::string_view text) {
  InstallSignalHandlers();
  while (!text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    // A signal that interrupts the write before any byte went out is no failure: the same text is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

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
