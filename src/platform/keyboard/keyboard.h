// BIOS INT 16h: one queue of (scan code, ASCII code) pairs exactly as the BIOS gives
// them on a US keyboard, fed by the terminal in the text phase, by the window in the
// graphics phase, and by the key script.
#pragma once

#include <cstdint>

struct KeyPair {
  std::uint8_t Scan = 0;
  std::uint8_t Ascii = 0;
  bool operator==(const KeyPair&) const = default;
};

// F12 and Shift+F12 carry documents to and from the desktop's clipboard. The BIOS read
// never delivers them (function 0 drops every scan code above 84h), so no key read
// through the BIOS gives these pairs, the extended read's own for the two keys: the
// window and the key script give them for the editor alone.
constexpr KeyPair CopyKey{0x86, 0x00};
constexpr KeyPair PasteKey{0x88, 0x00};

// Parses ZYLK3_KEYS before anything else runs. An unknown name ends the run with
// exit code 2 and a message that names it.
void LoadKeyScript();

// Function 0: the next pair, waiting for one. The window is brought up to date before
// the wait. A headless script that has run out ends the run with exit code 124.
KeyPair ReadKeyCodes();

// The break request: Ctrl+Break in the window, Ctrl+C or SIGINT at the terminal,
// {Ctrl+Break} in the script. Each also puts the pair (0, 0) in the queue.
bool BreakRequested();
// Acts on a pending break request: the waiting keys are discarded, "^C" and a line end
// are written and the run ends with exit code 255 (graphics is not closed). The request
// is kept with the keyboard buffer (key_queue.cpp), below everything that reads keys or
// writes the console, since acting on it empties that buffer.
[[noreturn]] void ActOnBreak();
// Notes a break request and puts its pair (0, 0) in the buffer.
void RaiseBreak();
// For a wait outside the key reads (a printer that takes nothing): takes in the window's
// events without waiting, and takes back a break request made since, which the waiting
// operation acts on instead. The typed keys stay in the buffer. True when there was one.
bool TakeBreakRequest();
