// The page's keys, turned into the pairs the BIOS keyboard read gives by the key
// translator.
#pragma once

// A key event as the page packs it: the key's position (a USB usage number, as
// KeyPosition; 0 for text that comes with no key) in bits 0..7, the character that the
// browser's layout puts on it in bits 8..15 (0 unless plain ASCII), then one bit each
// for the modifiers and the kind. With the Text bit the event's text, any other than
// plain ASCII, is taken with PageTakeText (page.h). The page's script has these from
// the build (key_bits.js).
namespace PageKeyBits {
constexpr int Shift = 1 << 16, Ctrl = 1 << 17, Alt = 1 << 18, NumLock = 1 << 19, CapsLock = 1 << 20,
              AltGraph = 1 << 21, Repeat = 1 << 22, Release = 1 << 23, Text = 1 << 24;
}

void PageKeyEvent(int packed);
