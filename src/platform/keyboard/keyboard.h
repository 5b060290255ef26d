// BIOS INT 16h: one queue of (scan code, ASCII code) pairs exactly as the BIOS gives
// them on a US keyboard, fed by the terminal in the text phase, by the window in the
// graphics phase, and by the key script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyboard/key_scans.h"

struct KeyPair {
  std::uint8_t Scan = 0;
  std::uint8_t Ascii = 0;
  bool operator==(const KeyPair&) const = default;
};

// F12 and Shift+F12 carry documents to and from the desktop's clipboard. The BIOS read
// never delivers them (function 0 drops every scan code above 84h), so no key read
// through the BIOS gives these pairs, the extended read's own for the two keys: the
// window and the key script give them for the editor alone.
constexpr KeyPair CopyKey{KeyScan::F12, 0x00};
constexpr KeyPair PasteKey{KeyScan::ShiftF12, 0x00};
// Text that came with no key (the page's, from an input method or a phone's keyboard)
// waits in the buffer as this pair, which no key gives: the edit loop types it as the
// paste types its text, and every other read takes it as the keys that type it
// (key_queue.h).
constexpr KeyPair TextKey{0xFF, 0x00};

// Parses ZYLK3_KEYS before anything else runs. An unknown name ends the run with
// exit code 2 and a message that names it.
void LoadKeyScript();

// Reads a line as DOS does: echoed as typed, ended by Enter, CR LF written, at most 255
// characters; from the script's keys, the window's, or the terminal's own line. At the
// end of input it gives the empty line.
std::string ConsoleReadLine();
// For a read that takes keys one at a time (a question, a name, a line of the text
// screen): a TextKey's text put first in the buffer as the keys that type it, and its
// bell rung for what no key types. False, and nothing done, for any other key.
bool SpellOutText(KeyPair key);
// One key of such a line, kept to `room` characters: true for the Enter that ends it.
bool EditLine(std::string& line, KeyPair key, std::size_t room);

// Function 0: the next pair, waiting for one. The monitor, whichever it is, is brought
// up to date before the wait. A headless script that has run out ends the run with exit
// code 124; so does, with exit code 1, a terminal whose input has ended while a monitor
// that supplies no keys is open (in the text phase it gives Enter, as the console does).
KeyPair ReadKeyCodes();

// For a wait outside the key reads (a printer that takes nothing): takes in the window's
// events without waiting, and takes back a break request (key_queue.h) made since, which the
// waiting operation acts on instead. The typed keys stay in the buffer. True when there was one.
bool TakeBreakRequest();
