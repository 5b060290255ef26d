/*
 * Passes text to the raw console write after acting on any pending break; the line end and the
 * bell take the same path.
 */
#include "platform/keyboard/console.h"

#include "platform/host.h"
#include "platform/keyboard/key_queue.h"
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
  if (HostWindowOpen()) SoundBeep();
}
