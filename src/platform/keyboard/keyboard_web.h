// The page's keys, turned into the pairs the BIOS keyboard read gives.
#pragma once

// A key event as the page packs it: the key's position (a USB usage number, as
// KeyPosition) in bits 0..7, the character that the browser's layout puts on it in
// bits 8..15 (0 unless plain ASCII), then one bit each for the modifiers and the kind.
namespace PageKeyBits {
constexpr int Shift = 1 << 16, Ctrl = 1 << 17, Alt = 1 << 18, NumLock = 1 << 19, CapsLock = 1 << 20,
              AltGraph = 1 << 21, Repeat = 1 << 22, Release = 1 << 23;
}

void PageKeyEvent(int packed);

// Waits for the page's key events up to timeoutMs (-1: until one comes) and puts
// their pairs in the keyboard buffer.
void PumpPageKeys(int timeoutMs);
