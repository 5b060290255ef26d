/*
 * Looks up what a US key puts in the BIOS buffer in one static table, and finds a key's row by
 * name, position, character or control code. The finders hand out pointers into that table, valid
 * for the whole run, and the caller passes the row with the modifiers to BiosPair or WindowPair.
 * BiosPair picks a column and sends its cell through FunctionZero, which may drop or adjust it.
 * Searches stop at the first match, so the order of the rows decides between keys that share a
 * code.
 */
#include "platform/keyboard/key_table.h"

#include <array>

namespace {

using G = KeyGroup;
using P = KeyPosition;
// Markers have to be negative: real cells are not, so FunctionZero turns both markers away with
// one test.
constexpr int No = NoKey;
// A row with this in its Alt column must be named KP and then its digit, since AltEntryDigit reads
// the digit out of the name.
constexpr int Dig = AltEntry;

// Columns: the key alone, with Shift, with Ctrl, with Alt. The values are what the BIOS
// buffers; those that function 0 throws away are kept as they are and dropped below, so
// the table reads as the BIOS listings do.
constexpr std::array Keys = std::to_array<KeyRow>({
    {"Esc", P::Escape, 0x011B, 0x011B, 0x011B, 0x01F0, G::Other},
    {"1", P::Digit1, 0x0231, 0x0221, No, 0x7800, G::Character},
    {"2", P::Digit2, 0x0332, 0x0340, 0x0300, 0x7900, G::Character},
    {"3", P::Digit3, 0x0433, 0x0423, No, 0x7A00, G::Character},
    {"4", P::Digit4, 0x0534, 0x0524, No, 0x7B00, G::Character},
    {"5", P::Digit5, 0x0635, 0x0625, No, 0x7C00, G::Character},
    {"6", P::Digit6, 0x0736, 0x075E, 0x071E, 0x7D00, G::Character},
    {"7", P::Digit7, 0x0837, 0x0826, No, 0x7E00, G::Character},
    {"8", P::Digit8, 0x0938, 0x092A, No, 0x7F00, G::Character},
    {"9", P::Digit9, 0x0A39, 0x0A28, No, 0x8000, G::Character},
    {"0", P::Digit0, 0x0B30, 0x0B29, No, 0x8100, G::Character},
    {"-", P::Minus, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, G::Character},
    {"=", P::Equals, 0x0D3D, 0x0D2B, No, 0x8300, G::Character},
    {"Backspace", P::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0EF0, G::Other},
    {"Tab", P::Tab, 0x0F09, 0x0F00, 0x9400, No, G::Other},
    {"q", P::Q, 0x1071, 0x1051, 0x1011, 0x1000, G::Letter},
    {"w", P::W, 0x1177, 0x1157, 0x1117, 0x1100, G::Letter},
    {"e", P::E, 0x1265, 0x1245, 0x1205, 0x1200, G::Letter},
    {"r", P::R, 0x1372, 0x1352, 0x1312, 0x1300, G::Letter},
    {"t", P::T, 0x1474, 0x1454, 0x1414, 0x1400, G::Letter},
    {"y", P::Y, 0x1579, 0x1559, 0x1519, 0x1500, G::Letter},
    {"u", P::U, 0x1675, 0x1655, 0x1615, 0x1600, G::Letter},
    {"i", P::I, 0x1769, 0x1749, 0x1709, 0x1700, G::Letter},
    {"o", P::O, 0x186F, 0x184F, 0x180F, 0x1800, G::Letter},
    {"p", P::P, 0x1970, 0x1950, 0x1910, 0x1900, G::Letter},
    {"[", P::LeftBracket, 0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0, G::Character},
    {"]", P::RightBracket, 0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0, G::Character},
    {"Enter", P::Return, 0x1C0D, 0x1C0D, 0x1C0A, No, G::Other},
    {"a", P::A, 0x1E61, 0x1E41, 0x1E01, 0x1E00, G::Letter},
    {"s", P::S, 0x1F73, 0x1F53, 0x1F13, 0x1F00, G::Letter},
    {"d", P::D, 0x2064, 0x2044, 0x2004, 0x2000, G::Letter},
    {"f", P::F, 0x2166, 0x2146, 0x2106, 0x2100, G::Letter},
    {"g", P::G, 0x2267, 0x2247, 0x2207, 0x2200, G::Letter},
    {"h", P::H, 0x2368, 0x2348, 0x2308, 0x2300, G::Letter},
    {"j", P::J, 0x246A, 0x244A, 0x240A, 0x2400, G::Letter},
    {"k", P::K, 0x256B, 0x254B, 0x250B, 0x2500, G::Letter},
    {"l", P::L, 0x266C, 0x264C, 0x260C, 0x2600, G::Letter},
    {";", P::Semicolon, 0x273B, 0x273A, No, 0x27F0, G::Character},
    {"'", P::Apostrophe, 0x2827, 0x2822, No, 0x28F0, G::Character},
    {"`", P::Grave, 0x2960, 0x297E, No, 0x29F0, G::Character},
    {"\\", P::Backslash, 0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0, G::Character},
    {"z", P::Z, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, G::Letter},
    {"x", P::X, 0x2D78, 0x2D58, 0x2D18, 0x2D00, G::Letter},
    {"c", P::C, 0x2E63, 0x2E43, 0x2E03, 0x2E00, G::Letter},
    {"v", P::V, 0x2F76, 0x2F56, 0x2F16, 0x2F00, G::Letter},
    {"b", P::B, 0x3062, 0x3042, 0x3002, 0x3000, G::Letter},
    {"n", P::N, 0x316E, 0x314E, 0x310E, 0x3100, G::Letter},
    {"m", P::M, 0x326D, 0x324D, 0x320D, 0x3200, G::Letter},
    {",", P::Comma, 0x332C, 0x333C, No, 0x33F0, G::Character},
    {".", P::Period, 0x342E, 0x343E, No, 0x34F0, G::Character},
    {"/", P::Slash, 0x352F, 0x353F, No, 0x35F0, G::Character},
    {"Space", P::Space, 0x3920, 0x3920, 0x3920, 0x3920, G::Character},

    {"F1", P::F1, 0x3B00, 0x5400, 0x5E00, 0x6800, G::Other},
    {"F2", P::F2, 0x3C00, 0x5500, 0x5F00, 0x6900, G::Other},
    {"F3", P::F3, 0x3D00, 0x5600, 0x6000, 0x6A00, G::Other},
    {"F4", P::F4, 0x3E00, 0x5700, 0x6100, 0x6B00, G::Other},
    {"F5", P::F5, 0x3F00, 0x5800, 0x6200, 0x6C00, G::Other},
    {"F6", P::F6, 0x4000, 0x5900, 0x6300, 0x6D00, G::Other},
    {"F7", P::F7, 0x4100, 0x5A00, 0x6400, 0x6E00, G::Other},
    {"F8", P::F8, 0x4200, 0x5B00, 0x6500, 0x6F00, G::Other},
    {"F9", P::F9, 0x4300, 0x5C00, 0x6600, 0x7000, G::Other},
    {"F10", P::F10, 0x4400, 0x5D00, 0x6700, 0x7100, G::Other},
    {"F11", P::F11, 0x8500, 0x8700, 0x8900, 0x8B00, G::Other},
    {"F12", P::F12, 0x8600, 0x8800, 0x8A00, 0x8C00, G::Other},

    // The keypad with Num Lock off.
    {"KP7", P::Kp7, 0x4700, 0x4737, 0x7700, Dig, G::Keypad},
    {"KP8", P::Kp8, 0x4800, 0x4838, 0x8D00, Dig, G::Keypad},
    {"KP9", P::Kp9, 0x4900, 0x4939, 0x8400, Dig, G::Keypad},
    {"KP-", P::KpMinus, 0x4A2D, 0x4A2D, 0x8E00, 0x4AF0, G::Keypad},
    {"KP4", P::Kp4, 0x4B00, 0x4B34, 0x7300, Dig, G::Keypad},
    {"KP5", P::Kp5, 0x4CF0, 0x4C35, 0x8F00, Dig, G::Keypad},
    {"KP6", P::Kp6, 0x4D00, 0x4D36, 0x7400, Dig, G::Keypad},
    {"KP+", P::KpPlus, 0x4E2B, 0x4E2B, 0x9000, 0x4EF0, G::Keypad},
    {"KP1", P::Kp1, 0x4F00, 0x4F31, 0x7500, Dig, G::Keypad},
    {"KP2", P::Kp2, 0x5000, 0x5032, 0x9100, Dig, G::Keypad},
    {"KP3", P::Kp3, 0x5100, 0x5133, 0x7600, Dig, G::Keypad},
    {"KP0", P::Kp0, 0x5200, 0x5230, 0x9200, Dig, G::Keypad},
    {"KP.", P::KpPeriod, 0x5300, 0x532E, 0x9300, No, G::Keypad},
    {"KP*", P::KpMultiply, 0x372A, 0x372A, 0x9600, 0x37F0, G::Keypad},
    {"KP/", P::KpDivide, 0x352F, 0x352F, 0x9500, 0xA400, G::Keypad},
    {"KPEnter", P::KpEnter, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600, G::Keypad},

    // The grey cursor block: the keypad's scan codes marked with E0h, Alt adds 50h.
    {"Home", P::Home, 0x47E0, 0x47E0, 0x77E0, 0x9700, G::Other},
    {"Up", P::Up, 0x48E0, 0x48E0, 0x8DE0, 0x9800, G::Other},
    {"PgUp", P::PageUp, 0x49E0, 0x49E0, 0x84E0, 0x9900, G::Other},
    {"Left", P::Left, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00, G::Other},
    {"Right", P::Right, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00, G::Other},
    {"End", P::End, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00, G::Other},
    {"Down", P::Down, 0x50E0, 0x50E0, 0x91E0, 0xA000, G::Other},
    {"PgDn", P::PageDown, 0x51E0, 0x51E0, 0x76E0, 0xA100, G::Other},
    {"Ins", P::Insert, 0x52E0, 0x52E0, 0x92E0, 0xA200, G::Other},
    {"Del", P::Delete, 0x53E0, 0x53E0, 0x93E0, 0xA300, G::Other},
});

// Function 0 skips what only the extended read returns (scan codes above 84h, and the
// F0h marks) and gives the E0h mark of the grey keys as 0.
std::optional<KeyPair> FunctionZero(int cell) {
  if (cell < 0) return std::nullopt;
  auto scan = static_cast<std::uint8_t>(cell >> 8);
  auto ascii = static_cast<std::uint8_t>(cell & 0xFF);
  // 84h itself passes, so Ctrl+PgUp (84E0h) stays while F11 (8500h) goes. Keypad 5 alone (4CF0h)
  // goes by its mark. With scan code 0, F0h would be a character, as in an Alt entry of 240, and
  // not a mark.
  if (scan > 0x84 || (scan != 0 && ascii == 0xF0)) return std::nullopt;
  // Home (47E0h) comes out as 47h, 00h, the same pair as keypad 7 with Num Lock off.
  if (scan != 0 && ascii == 0xE0) ascii = 0;
  return KeyPair{scan, ascii};
}

}  // namespace

// Alt outranks Ctrl and Ctrl outranks Shift: Ctrl+Alt+q reads the Alt cell, 1000h. The locks count
// only when neither is held. A keypad digit with Alt gives nothing here, its number being gathered
// through AltEntryDigit.
std::optional<KeyPair> BiosPair(const KeyRow& key, KeyMods mods) {
  if (mods.Alt) return FunctionZero(key.Alt);
  if (mods.Ctrl) return FunctionZero(key.Ctrl);
  bool shifted = mods.Shift;
  // The lock inverts Shift and does not force it: Caps Lock makes a 1E41h, and Shift on top brings
  // back 1E61h.
  if (key.Group == KeyGroup::Letter && mods.CapsLock) shifted = !shifted;
  // Keypad 7 gives 4737h under Num Lock and 4700h with Shift added. KP+ has the same value in both
  // columns, so the swap does not show.
  if (key.Group == KeyGroup::Keypad && mods.NumLock) shifted = !shifted;
  return FunctionZero(shifted ? key.Shift : key.Alone);
}

std::optional<KeyPair> WindowPair(const KeyRow& key, KeyMods mods) {
  // This must come before BiosPair, which would drop F12 (86h) and Shift+F12 (88h). With Ctrl or
  // Alt the key goes on to BiosPair and gives nothing, its cells being 8A00h and 8C00h.
  if (key.Position == P::F12 && !mods.Ctrl && !mods.Alt) return mods.Shift ? PasteKey : CopyKey;
  return BiosPair(key, mods);
}

int AltEntryDigit(const KeyRow& key, KeyMods mods) {
  // None is -1 because 0 is a digit. KP- and KP. have other values in the Alt column and so add
  // nothing.
  if (!mods.Alt || key.Alt != AltEntry) return -1;
  return key.Name[2] - '0';
}

// The match is exact and case counts: a is a name, A is not. An unknown name gives null.
const KeyRow* FindKeyByName(std::string_view name) {
  for (const KeyRow& key : Keys)
    if (name == key.Name) return &key;
  return nullptr;
}

// Shift, Ctrl, Alt and the locks have no row, so their positions give null.
const KeyRow* FindKeyByPosition(KeyPosition position) {
  for (const KeyRow& key : Keys)
    if (key.Position == position) return &key;
  return nullptr;
}

TypedChar FindKeyByChar(char c) {
  for (const KeyRow& key : Keys) {
    // Keypad keys are passed over, so * comes from Shift+8 and not from KP*.
    if (!key.Typing()) continue;
    // The unshifted column goes first: Space has 20h in both and is reported without Shift. For @
    // the row of 2 fails on 32h, then matches 40h in the next test.
    if ((key.Alone & 0xFF) == c) return {&key, false};
    if ((key.Shift & 0xFF) == c) return {&key, true};
  }
  return {};
}

// Where keys share a code the earlier row wins: 0 gives the 2 key, 10 gives Enter (1C0Ah) ahead of
// j (240Ah), and 27 gives Esc ahead of [.
const KeyRow* FindCtrlKey(char c) {
  for (const KeyRow& key : Keys) {
    // Filtering first means a key counts only if function 0 returns its pair: Ctrl+Tab (9400h) has
    // a low byte of 0 but is dropped.
    std::optional<KeyPair> pair = FunctionZero(key.Ctrl);
    if (key.Group != KeyGroup::Keypad && pair && pair->Ascii == c) return &key;
  }
  return nullptr;
}
