#include "state/read_key_char.h"

#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/keyboard.h"
#include "state/program_state.h"

std::uint8_t ReadKeyChar() {
  std::uint8_t c;
  if (State.PendingScanCode != 0) {
    c = State.PendingScanCode;
    State.PendingScanCode = 0;
  } else {
    // The clipboard's keys are the edit loop's alone: no question ever sees them. Text
    // comes to a question as the keys that type it.
    KeyPair key = ReadKeyCodes();
    while (key == CopyKey || key == PasteKey || SpellOutText(key)) key = ReadKeyCodes();
    if (key.Ascii != 0) {
      c = key.Ascii;
    } else {
      State.PendingScanCode = key.Scan;
      c = key.Scan == 0 ? 3 : 0;
    }
  }
  if (BreakRequested()) ActOnBreak();
  return c;
}
