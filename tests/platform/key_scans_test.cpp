// Each scan code's name against its number as the BIOS key pairs define it, and against
// the pair that the key table gives for the key of that name, so that a wrong number
// cannot pass because the code and the tests share it.
#include "platform/keyboard/key_scans.h"

#include <gtest/gtest.h>

#include "platform/keyboard/key_script.h"

namespace {

// One row ties together three things that could go wrong apart: the text that the script parser
// turns into a key, the constant under test, and the expected number written out by hand. The
// number must stay a literal; taking it from KeyScan would make the comparison prove nothing.
struct ScanCase {
  const char* key;  // as a key script types it
  // Holds the constant's value, not a text; key is what identifies the row in a failure message.
  std::uint8_t name;
  int number;
};

// Rows run in ascending order of number, which makes a missing one easy to spot. The gaps at 29,
// 42, 54, 56, 58, 69, 70, 114, 133 and 135 have no row here. A modifier gives a key another
// number, but not by one rule: F1 to F10 gain 25 with Shift, 35 with Ctrl and 45 with Alt, while
// Ctrl takes Left from 75 to 115 and Home from 71 to 119. A new row therefore needs its number
// looked up, not worked out from a neighbour.
const ScanCase Cases[] = {
    {"{Esc}", KeyScan::Esc, 1},
    {"1", KeyScan::Digit1, 2},
    {"2", KeyScan::Digit2, 3},
    {"3", KeyScan::Digit3, 4},
    {"4", KeyScan::Digit4, 5},
    {"5", KeyScan::Digit5, 6},
    {"6", KeyScan::Digit6, 7},
    {"7", KeyScan::Digit7, 8},
    {"8", KeyScan::Digit8, 9},
    {"9", KeyScan::Digit9, 10},
    {"0", KeyScan::Digit0, 11},
    {"-", KeyScan::Minus, 12},
    {"=", KeyScan::Equals, 13},
    {"{Backspace}", KeyScan::Backspace, 14},
    {"{Tab}", KeyScan::Tab, 15},
    {"q", KeyScan::Q, 16},
    {"w", KeyScan::W, 17},
    {"e", KeyScan::E, 18},
    {"r", KeyScan::R, 19},
    {"t", KeyScan::T, 20},
    {"y", KeyScan::Y, 21},
    {"u", KeyScan::U, 22},
    {"i", KeyScan::I, 23},
    {"o", KeyScan::O, 24},
    {"p", KeyScan::P, 25},
    {"[", KeyScan::LeftBracket, 26},
    {"]", KeyScan::RightBracket, 27},
    {"{Enter}", KeyScan::Enter, 28},
    {"a", KeyScan::A, 30},
    {"s", KeyScan::S, 31},
    {"d", KeyScan::D, 32},
    {"f", KeyScan::F, 33},
    {"g", KeyScan::G, 34},
    {"h", KeyScan::H, 35},
    {"j", KeyScan::J, 36},
    {"k", KeyScan::K, 37},
    {"l", KeyScan::L, 38},
    {";", KeyScan::Semicolon, 39},
    {"'", KeyScan::Apostrophe, 40},
    {"`", KeyScan::Grave, 41},
    {"\\", KeyScan::Backslash, 43},
    {"z", KeyScan::Z, 44},
    {"x", KeyScan::X, 45},
    {"c", KeyScan::C, 46},
    {"v", KeyScan::V, 47},
    {"b", KeyScan::B, 48},
    {"n", KeyScan::N, 49},
    {"m", KeyScan::M, 50},
    {",", KeyScan::Comma, 51},
    {".", KeyScan::Period, 52},
    {"/", KeyScan::Slash, 53},
    {"{KP*}", KeyScan::KpMultiply, 55},
    {"{Space}", KeyScan::Space, 57},
    {"{F1}", KeyScan::F1, 59},
    {"{F2}", KeyScan::F2, 60},
    {"{F3}", KeyScan::F3, 61},
    {"{F4}", KeyScan::F4, 62},
    {"{F5}", KeyScan::F5, 63},
    {"{F6}", KeyScan::F6, 64},
    {"{F7}", KeyScan::F7, 65},
    {"{F8}", KeyScan::F8, 66},
    {"{F9}", KeyScan::F9, 67},
    {"{F10}", KeyScan::F10, 68},
    {"{Home}", KeyScan::Home, 71},
    {"{Up}", KeyScan::Up, 72},
    {"{PgUp}", KeyScan::PgUp, 73},
    {"{KP-}", KeyScan::KpMinus, 74},
    {"{Left}", KeyScan::Left, 75},
    {"{Shift+KP5}", KeyScan::Kp5, 76},
    {"{Right}", KeyScan::Right, 77},
    {"{KP+}", KeyScan::KpPlus, 78},
    {"{End}", KeyScan::End, 79},
    {"{Down}", KeyScan::Down, 80},
    {"{PgDn}", KeyScan::PgDn, 81},
    {"{Ins}", KeyScan::Ins, 82},
    {"{Del}", KeyScan::Del, 83},
    {"{Shift+F1}", KeyScan::ShiftF1, 84},
    {"{Shift+F2}", KeyScan::ShiftF2, 85},
    {"{Shift+F3}", KeyScan::ShiftF3, 86},
    {"{Shift+F4}", KeyScan::ShiftF4, 87},
    {"{Shift+F5}", KeyScan::ShiftF5, 88},
    {"{Shift+F6}", KeyScan::ShiftF6, 89},
    {"{Shift+F7}", KeyScan::ShiftF7, 90},
    {"{Shift+F8}", KeyScan::ShiftF8, 91},
    {"{Shift+F9}", KeyScan::ShiftF9, 92},
    {"{Shift+F10}", KeyScan::ShiftF10, 93},
    {"{Ctrl+F1}", KeyScan::CtrlF1, 94},
    {"{Ctrl+F2}", KeyScan::CtrlF2, 95},
    {"{Ctrl+F3}", KeyScan::CtrlF3, 96},
    {"{Ctrl+F4}", KeyScan::CtrlF4, 97},
    {"{Ctrl+F5}", KeyScan::CtrlF5, 98},
    {"{Ctrl+F6}", KeyScan::CtrlF6, 99},
    {"{Ctrl+F7}", KeyScan::CtrlF7, 100},
    {"{Ctrl+F8}", KeyScan::CtrlF8, 101},
    {"{Ctrl+F9}", KeyScan::CtrlF9, 102},
    {"{Ctrl+F10}", KeyScan::CtrlF10, 103},
    {"{Alt+F1}", KeyScan::AltF1, 104},
    {"{Alt+F2}", KeyScan::AltF2, 105},
    {"{Alt+F3}", KeyScan::AltF3, 106},
    {"{Alt+F4}", KeyScan::AltF4, 107},
    {"{Alt+F5}", KeyScan::AltF5, 108},
    {"{Alt+F6}", KeyScan::AltF6, 109},
    {"{Alt+F7}", KeyScan::AltF7, 110},
    {"{Alt+F8}", KeyScan::AltF8, 111},
    {"{Alt+F9}", KeyScan::AltF9, 112},
    {"{Alt+F10}", KeyScan::AltF10, 113},
    {"{Ctrl+Left}", KeyScan::CtrlLeft, 115},
    {"{Ctrl+Right}", KeyScan::CtrlRight, 116},
    {"{Ctrl+End}", KeyScan::CtrlEnd, 117},
    {"{Ctrl+PgDn}", KeyScan::CtrlPgDn, 118},
    {"{Ctrl+Home}", KeyScan::CtrlHome, 119},
    {"{Alt+1}", KeyScan::Alt1, 120},
    {"{Alt+2}", KeyScan::Alt2, 121},
    {"{Alt+3}", KeyScan::Alt3, 122},
    {"{Alt+4}", KeyScan::Alt4, 123},
    {"{Alt+5}", KeyScan::Alt5, 124},
    {"{Alt+6}", KeyScan::Alt6, 125},
    {"{Alt+7}", KeyScan::Alt7, 126},
    {"{Alt+8}", KeyScan::Alt8, 127},
    {"{Alt+9}", KeyScan::Alt9, 128},
    {"{Alt+0}", KeyScan::Alt0, 129},
    {"{Alt+-}", KeyScan::AltMinus, 130},
    {"{Alt+=}", KeyScan::AltEquals, 131},
    {"{Ctrl+PgUp}", KeyScan::CtrlPgUp, 132},
    {"{F12}", KeyScan::F12, 134},
    {"{Shift+F12}", KeyScan::ShiftF12, 136},
};

// Takes each row by two routes to the same number. For {Shift+F1}, the constant ShiftF1 must be
// 84, and the parsed script must hold one key whose scan code is 84 as well. A wrong constant
// fails the first comparison and a wrong entry in the key table the last, so the failing line
// tells which side to look at.
TEST(KeyScans, AreTheNumbersOfTheirKeysPairs) {
  for (const ScanCase& c : Cases) {
    // An EXPECT, so a wrong constant still lets the parsed key be compared and the remaining rows
    // run.
    EXPECT_EQ(c.name, c.number) << c.key;
    KeyScript script = ParseKeyScript(c.key);
    // This check and the next are ASSERTs because Items[0] is read below and must exist. A failure
    // here ends the whole test, leaving later rows unchecked.
    ASSERT_EQ(script.Error, "") << c.key;
    // A row's text must stand for exactly one key, so a combination is written inside a single
    // pair of braces.
    ASSERT_EQ(script.Items.size(), 1u) << c.key;
    // Only the scan half of the pair is compared; the character that the key types plays no part.
    EXPECT_EQ(script.Items[0].Key.Scan, c.number) << c.key;
  }
}

}  // namespace
