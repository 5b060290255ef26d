// The scan codes that the BIOS keyboard read gives (key_table.cpp holds its pairs), by
// the names that the key script gives their keys, the modifier's "+" dropped
// ({Ctrl+Home} is CtrlHome). The edit loop runs its commands by these. A key that types
// a character gives its scan code with that character, and with Ctrl or Alt the same
// scan code with a control code or none.
#pragma once

#include <cstdint>

namespace KeyScan {

// The main block.
constexpr std::uint8_t Esc = 0x01;
constexpr std::uint8_t Digit1 = 0x02, Digit2 = 0x03, Digit3 = 0x04, Digit4 = 0x05, Digit5 = 0x06,
                       Digit6 = 0x07, Digit7 = 0x08, Digit8 = 0x09, Digit9 = 0x0A, Digit0 = 0x0B;
constexpr std::uint8_t Minus = 0x0C, Equals = 0x0D;
constexpr std::uint8_t Backspace = 0x0E, Tab = 0x0F;
constexpr std::uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16,
                       I = 0x17, O = 0x18, P = 0x19;
constexpr std::uint8_t LeftBracket = 0x1A, RightBracket = 0x1B;
constexpr std::uint8_t Enter = 0x1C;
constexpr std::uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24,
                       K = 0x25, L = 0x26;
constexpr std::uint8_t Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29, Backslash = 0x2B;
constexpr std::uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
constexpr std::uint8_t Comma = 0x33, Period = 0x34, Slash = 0x35;
constexpr std::uint8_t Space = 0x39;

// The function keys, alone and with Shift, Ctrl and Alt. F11 and F12 are the extended
// read's alone, but for the clipboard's two (keyboard.h).
constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                       F8 = 0x42, F9 = 0x43, F10 = 0x44;
constexpr std::uint8_t ShiftF1 = 0x54, ShiftF2 = 0x55, ShiftF3 = 0x56, ShiftF4 = 0x57,
                       ShiftF5 = 0x58, ShiftF6 = 0x59, ShiftF7 = 0x5A, ShiftF8 = 0x5B,
                       ShiftF9 = 0x5C, ShiftF10 = 0x5D;
constexpr std::uint8_t CtrlF1 = 0x5E, CtrlF2 = 0x5F, CtrlF3 = 0x60, CtrlF4 = 0x61, CtrlF5 = 0x62,
                       CtrlF6 = 0x63, CtrlF7 = 0x64, CtrlF8 = 0x65, CtrlF9 = 0x66, CtrlF10 = 0x67;
constexpr std::uint8_t AltF1 = 0x68, AltF2 = 0x69, AltF3 = 0x6A, AltF4 = 0x6B, AltF5 = 0x6C,
                       AltF6 = 0x6D, AltF7 = 0x6E, AltF8 = 0x6F, AltF9 = 0x70, AltF10 = 0x71;
constexpr std::uint8_t F12 = 0x86, ShiftF12 = 0x88;

// The cursor keys (grey, or the keypad's with Num Lock off) and the keypad's others.
constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                       Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
constexpr std::uint8_t KpMultiply = 0x37, KpMinus = 0x4A, Kp5 = 0x4C, KpPlus = 0x4E;
// With Ctrl; Ctrl+Up, Ctrl+Down, Ctrl+Ins and Ctrl+Del give nothing.
constexpr std::uint8_t CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75, CtrlPgDn = 0x76,
                       CtrlHome = 0x77, CtrlPgUp = 0x84;

// The top row's keys with Alt.
constexpr std::uint8_t Alt1 = 0x78, Alt2 = 0x79, Alt3 = 0x7A, Alt4 = 0x7B, Alt5 = 0x7C, Alt6 = 0x7D,
                       Alt7 = 0x7E, Alt8 = 0x7F, Alt9 = 0x80, Alt0 = 0x81, AltMinus = 0x82,
                       AltEquals = 0x83;

}  // namespace KeyScan
