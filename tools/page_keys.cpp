// Writes the page's script of the key positions and key bits (page_keys OUT.js): the
// numbers come from the program's own headers, so that the page packs a key event
// exactly as keyboard_web.cpp unpacks it.
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

#include "platform/keyboard/key_position.h"
#include "platform/keyboard/keyboard_web.h"

namespace {

using P = KeyPosition;

// The browser's KeyboardEvent.code of each position that the page hands over.
const std::pair<const char*, P> Codes[] = {
    {"Enter", P::Return},
    {"Escape", P::Escape},
    {"Backspace", P::Backspace},
    {"Tab", P::Tab},
    {"Space", P::Space},
    {"Minus", P::Minus},
    {"Equal", P::Equals},
    {"BracketLeft", P::LeftBracket},
    {"BracketRight", P::RightBracket},
    {"Backslash", P::Backslash},
    {"Semicolon", P::Semicolon},
    {"Quote", P::Apostrophe},
    {"Backquote", P::Grave},
    {"Comma", P::Comma},
    {"Period", P::Period},
    {"Slash", P::Slash},
    {"CapsLock", P::CapsLock},
    {"ScrollLock", P::ScrollLock},
    {"Pause", P::Pause},
    {"Insert", P::Insert},
    {"Home", P::Home},
    {"PageUp", P::PageUp},
    {"Delete", P::Delete},
    {"End", P::End},
    {"PageDown", P::PageDown},
    {"ArrowRight", P::Right},
    {"ArrowLeft", P::Left},
    {"ArrowDown", P::Down},
    {"ArrowUp", P::Up},
    {"NumLock", P::NumLock},
    {"NumpadDivide", P::KpDivide},
    {"NumpadMultiply", P::KpMultiply},
    {"NumpadSubtract", P::KpMinus},
    {"NumpadAdd", P::KpPlus},
    {"NumpadEnter", P::KpEnter},
    {"NumpadDecimal", P::KpPeriod},
    {"ControlLeft", P::LeftCtrl},
    {"ShiftLeft", P::LeftShift},
    {"AltLeft", P::LeftAlt},
    {"MetaLeft", P::LeftGui},
    {"ControlRight", P::RightCtrl},
    {"ShiftRight", P::RightShift},
    {"AltRight", P::RightAlt},
    {"MetaRight", P::RightGui},
};

// The runs of positions that the browser names by a letter or a number.
struct Run {
  // The part of the browser's name before its last character: "Key" and 'A' give "KeyA".
  const char* Prefix;
  char First;
  // Names and positions advance together for this many steps.
  int Count;
  // The position of First; the others are found by adding to it, so the enum must number the whole
  // run consecutively.
  P Position;
};
// Zero has runs of its own because USB usage numbers place it after 9, while the character '0'
// comes before '1'.
const Run Runs[] = {
    {"Key", 'A', 26, P::A},     {"Digit", '1', 9, P::Digit1}, {"Digit", '0', 1, P::Digit0},
    {"Numpad", '1', 9, P::Kp1}, {"Numpad", '0', 1, P::Kp0},
};

// The names become the properties of KeyBits in the script. A bit new to PageKeyBits reaches the
// page only when it is listed here too.
const std::pair<const char*, int> Bits[] = {
    {"Shift", PageKeyBits::Shift},       {"Ctrl", PageKeyBits::Ctrl},
    {"Alt", PageKeyBits::Alt},           {"NumLock", PageKeyBits::NumLock},
    {"CapsLock", PageKeyBits::CapsLock}, {"AltGraph", PageKeyBits::AltGraph},
    {"Repeat", PageKeyBits::Repeat},     {"Release", PageKeyBits::Release},
    {"Text", PageKeyBits::Text},
};

}  // namespace

int main(int argc, char** argv) {
  // A wrong call ends with 2 and a file that cannot be written with 1.
  if (argc != 2) {
    std::cerr << "usage: page_keys OUT.js\n";
    return 2;
  }
  // A failed open is not tested here: the stream stays in its failed state, the writes do nothing,
  // and the check after close reports it.
  std::ofstream out(argv[1], std::ios::trunc);
  out << "// Made by the build from the program's key positions and the page's key bits.\n"
         "// What keyboard_web.cpp unpacks: the DOM's key positions, as the USB usage numbers\n"
         "// of the program's key table, and the bits of a packed key event.\n"
         "export const KeyPositions = {\n";
  // The codes are written without quotes, so each must be a valid JavaScript property name.
  for (const auto& [code, position] : Codes)
    out << "  " << code << ": " << static_cast<int>(position) << ",\n";
  // For the first Digit run, i = 1 gives "Digit2" with the position of Digit1 plus 1. The cast
  // back to char matters, since '1' + 1 is an int and would print as 50.
  for (const Run& run : Runs)
    for (int i = 0; i < run.Count; ++i)
      out << "  " << run.Prefix << static_cast<char>(run.First + i) << ": "
          << static_cast<int>(run.Position) + i << ",\n";
  // Function keys cannot be a Run, which ends in a single character: i = 9 gives F10, at the
  // position of F1 plus 9.
  for (int i = 0; i < 12; ++i)
    out << "  F" << i + 1 << ": " << static_cast<int>(P::F1) + i << ",\n";
  // Ends KeyPositions only now, after all three loops have added to it.
  out << "};\nexport const KeyBits = {\n";
  for (const auto& [name, bit] : Bits) out << "  " << name << ": " << bit << ",\n";
  out << "};\n";
  // Closing flushes what is still buffered, so a write that fails only at the end is also caught
  // by the test below.
  out.close();
  if (!out) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
