#include "platform/keyboard/key_table.h"

#include <array>

namespace {

using G = KeyGroup;
constexpr int No = NoKey;
constexpr int Dig = AltEntry;

// Columns: the key alone, with Shift, with Ctrl, with Alt. The values are what the BIOS
// buffers; those that function 0 throws away are kept as they are and dropped below, so
// the table reads as the BIOS listings do.
constexpr std::array Keys = std::to_array<KeyRow>({
    {"Esc", SDL_SCANCODE_ESCAPE, 0x011B, 0x011B, 0x011B, 0x01F0, G::Other},
    {"1", SDL_SCANCODE_1, 0x0231, 0x0221, No, 0x7800, G::Character},
    {"2", SDL_SCANCODE_2, 0x0332, 0x0340, 0x0300, 0x7900, G::Character},
    {"3", SDL_SCANCODE_3, 0x0433, 0x0423, No, 0x7A00, G::Character},
    {"4", SDL_SCANCODE_4, 0x0534, 0x0524, No, 0x7B00, G::Character},
    {"5", SDL_SCANCODE_5, 0x0635, 0x0625, No, 0x7C00, G::Character},
    {"6", SDL_SCANCODE_6, 0x0736, 0x075E, 0x071E, 0x7D00, G::Character},
    {"7", SDL_SCANCODE_7, 0x0837, 0x0826, No, 0x7E00, G::Character},
    {"8", SDL_SCANCODE_8, 0x0938, 0x092A, No, 0x7F00, G::Character},
    {"9", SDL_SCANCODE_9, 0x0A39, 0x0A28, No, 0x8000, G::Character},
    {"0", SDL_SCANCODE_0, 0x0B30, 0x0B29, No, 0x8100, G::Character},
    {"-", SDL_SCANCODE_MINUS, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, G::Character},
    {"=", SDL_SCANCODE_EQUALS, 0x0D3D, 0x0D2B, No, 0x8300, G::Character},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0EF0, G::Other},
    {"Tab", SDL_SCANCODE_TAB, 0x0F09, 0x0F00, 0x9400, No, G::Other},
    {"q", SDL_SCANCODE_Q, 0x1071, 0x1051, 0x1011, 0x1000, G::Letter},
    {"w", SDL_SCANCODE_W, 0x1177, 0x1157, 0x1117, 0x1100, G::Letter},
    {"e", SDL_SCANCODE_E, 0x1265, 0x1245, 0x1205, 0x1200, G::Letter},
    {"r", SDL_SCANCODE_R, 0x1372, 0x1352, 0x1312, 0x1300, G::Letter},
    {"t", SDL_SCANCODE_T, 0x1474, 0x1454, 0x1414, 0x1400, G::Letter},
    {"y", SDL_SCANCODE_Y, 0x1579, 0x1559, 0x1519, 0x1500, G::Letter},
    {"u", SDL_SCANCODE_U, 0x1675, 0x1655, 0x1615, 0x1600, G::Letter},
    {"i", SDL_SCANCODE_I, 0x1769, 0x1749, 0x1709, 0x1700, G::Letter},
    {"o", SDL_SCANCODE_O, 0x186F, 0x184F, 0x180F, 0x1800, G::Letter},
    {"p", SDL_SCANCODE_P, 0x1970, 0x1950, 0x1910, 0x1900, G::Letter},
    {"[", SDL_SCANCODE_LEFTBRACKET, 0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0, G::Character},
    {"]", SDL_SCANCODE_RIGHTBRACKET, 0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0, G::Character},
    {"Enter", SDL_SCANCODE_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, No, G::Other},
    {"a", SDL_SCANCODE_A, 0x1E61, 0x1E41, 0x1E01, 0x1E00, G::Letter},
    {"s", SDL_SCANCODE_S, 0x1F73, 0x1F53, 0x1F13, 0x1F00, G::Letter},
    {"d", SDL_SCANCODE_D, 0x2064, 0x2044, 0x2004, 0x2000, G::Letter},
    {"f", SDL_SCANCODE_F, 0x2166, 0x2146, 0x2106, 0x2100, G::Letter},
    {"g", SDL_SCANCODE_G, 0x2267, 0x2247, 0x2207, 0x2200, G::Letter},
    {"h", SDL_SCANCODE_H, 0x2368, 0x2348, 0x2308, 0x2300, G::Letter},
    {"j", SDL_SCANCODE_J, 0x246A, 0x244A, 0x240A, 0x2400, G::Letter},
    {"k", SDL_SCANCODE_K, 0x256B, 0x254B, 0x250B, 0x2500, G::Letter},
    {"l", SDL_SCANCODE_L, 0x266C, 0x264C, 0x260C, 0x2600, G::Letter},
    {";", SDL_SCANCODE_SEMICOLON, 0x273B, 0x273A, No, 0x27F0, G::Character},
    {"'", SDL_SCANCODE_APOSTROPHE, 0x2827, 0x2822, No, 0x28F0, G::Character},
    {"`", SDL_SCANCODE_GRAVE, 0x2960, 0x297E, No, 0x29F0, G::Character},
    {"\\", SDL_SCANCODE_BACKSLASH, 0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0, G::Character},
    {"z", SDL_SCANCODE_Z, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, G::Letter},
    {"x", SDL_SCANCODE_X, 0x2D78, 0x2D58, 0x2D18, 0x2D00, G::Letter},
    {"c", SDL_SCANCODE_C, 0x2E63, 0x2E43, 0x2E03, 0x2E00, G::Letter},
    {"v", SDL_SCANCODE_V, 0x2F76, 0x2F56, 0x2F16, 0x2F00, G::Letter},
    {"b", SDL_SCANCODE_B, 0x3062, 0x3042, 0x3002, 0x3000, G::Letter},
    {"n", SDL_SCANCODE_N, 0x316E, 0x314E, 0x310E, 0x3100, G::Letter},
    {"m", SDL_SCANCODE_M, 0x326D, 0x324D, 0x320D, 0x3200, G::Letter},
    {",", SDL_SCANCODE_COMMA, 0x332C, 0x333C, No, 0x33F0, G::Character},
    {".", SDL_SCANCODE_PERIOD, 0x342E, 0x343E, No, 0x34F0, G::Character},
    {"/", SDL_SCANCODE_SLASH, 0x352F, 0x353F, No, 0x35F0, G::Character},
    {"Space", SDL_SCANCODE_SPACE, 0x3920, 0x3920, 0x3920, 0x3920, G::Character},

    {"F1", SDL_SCANCODE_F1, 0x3B00, 0x5400, 0x5E00, 0x6800, G::Other},
    {"F2", SDL_SCANCODE_F2, 0x3C00, 0x5500, 0x5F00, 0x6900, G::Other},
    {"F3", SDL_SCANCODE_F3, 0x3D00, 0x5600, 0x6000, 0x6A00, G::Other},
    {"F4", SDL_SCANCODE_F4, 0x3E00, 0x5700, 0x6100, 0x6B00, G::Other},
    {"F5", SDL_SCANCODE_F5, 0x3F00, 0x5800, 0x6200, 0x6C00, G::Other},
    {"F6", SDL_SCANCODE_F6, 0x4000, 0x5900, 0x6300, 0x6D00, G::Other},
    {"F7", SDL_SCANCODE_F7, 0x4100, 0x5A00, 0x6400, 0x6E00, G::Other},
    {"F8", SDL_SCANCODE_F8, 0x4200, 0x5B00, 0x6500, 0x6F00, G::Other},
    {"F9", SDL_SCANCODE_F9, 0x4300, 0x5C00, 0x6600, 0x7000, G::Other},
    {"F10", SDL_SCANCODE_F10, 0x4400, 0x5D00, 0x6700, 0x7100, G::Other},
    {"F11", SDL_SCANCODE_F11, 0x8500, 0x8700, 0x8900, 0x8B00, G::Other},
    {"F12", SDL_SCANCODE_F12, 0x8600, 0x8800, 0x8A00, 0x8C00, G::Other},

    // The keypad with Num Lock off.
    {"KP7", SDL_SCANCODE_KP_7, 0x4700, 0x4737, 0x7700, Dig, G::Keypad},
    {"KP8", SDL_SCANCODE_KP_8, 0x4800, 0x4838, 0x8D00, Dig, G::Keypad},
    {"KP9", SDL_SCANCODE_KP_9, 0x4900, 0x4939, 0x8400, Dig, G::Keypad},
    {"KP-", SDL_SCANCODE_KP_MINUS, 0x4A2D, 0x4A2D, 0x8E00, 0x4AF0, G::Keypad},
    {"KP4", SDL_SCANCODE_KP_4, 0x4B00, 0x4B34, 0x7300, Dig, G::Keypad},
    {"KP5", SDL_SCANCODE_KP_5, 0x4CF0, 0x4C35, 0x8F00, Dig, G::Keypad},
    {"KP6", SDL_SCANCODE_KP_6, 0x4D00, 0x4D36, 0x7400, Dig, G::Keypad},
    {"KP+", SDL_SCANCODE_KP_PLUS, 0x4E2B, 0x4E2B, 0x9000, 0x4EF0, G::Keypad},
    {"KP1", SDL_SCANCODE_KP_1, 0x4F00, 0x4F31, 0x7500, Dig, G::Keypad},
    {"KP2", SDL_SCANCODE_KP_2, 0x5000, 0x5032, 0x9100, Dig, G::Keypad},
    {"KP3", SDL_SCANCODE_KP_3, 0x5100, 0x5133, 0x7600, Dig, G::Keypad},
    {"KP0", SDL_SCANCODE_KP_0, 0x5200, 0x5230, 0x9200, Dig, G::Keypad},
    {"KP.", SDL_SCANCODE_KP_PERIOD, 0x5300, 0x532E, 0x9300, No, G::Keypad},
    {"KP*", SDL_SCANCODE_KP_MULTIPLY, 0x372A, 0x372A, 0x9600, 0x37F0, G::Keypad},
    {"KP/", SDL_SCANCODE_KP_DIVIDE, 0x352F, 0x352F, 0x9500, 0xA400, G::Keypad},
    {"KPEnter", SDL_SCANCODE_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600, G::Keypad},

    // The grey cursor block: the keypad's scan codes marked with E0h, Alt adds 50h.
    {"Home", SDL_SCANCODE_HOME, 0x47E0, 0x47E0, 0x77E0, 0x9700, G::Other},
    {"Up", SDL_SCANCODE_UP, 0x48E0, 0x48E0, 0x8DE0, 0x9800, G::Other},
    {"PgUp", SDL_SCANCODE_PAGEUP, 0x49E0, 0x49E0, 0x84E0, 0x9900, G::Other},
    {"Left", SDL_SCANCODE_LEFT, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00, G::Other},
    {"Right", SDL_SCANCODE_RIGHT, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00, G::Other},
    {"End", SDL_SCANCODE_END, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00, G::Other},
    {"Down", SDL_SCANCODE_DOWN, 0x50E0, 0x50E0, 0x91E0, 0xA000, G::Other},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, 0x51E0, 0x51E0, 0x76E0, 0xA100, G::Other},
    {"Ins", SDL_SCANCODE_INSERT, 0x52E0, 0x52E0, 0x92E0, 0xA200, G::Other},
    {"Del", SDL_SCANCODE_DELETE, 0x53E0, 0x53E0, 0x93E0, 0xA300, G::Other},
});

// Function 0 skips what only the extended read returns (scan codes above 84h, and the
// F0h marks) and gives the E0h mark of the grey keys as 0.
std::optional<KeyPair> FunctionZero(int cell) {
  if (cell < 0) return std::nullopt;
  auto scan = static_cast<std::uint8_t>(cell >> 8);
  auto ascii = static_cast<std::uint8_t>(cell & 0xFF);
  if (scan > 0x84 || (scan != 0 && ascii == 0xF0)) return std::nullopt;
  if (scan != 0 && ascii == 0xE0) ascii = 0;
  return KeyPair{scan, ascii};
}

bool Typing(const KeyRow& key) {
  return key.Group == KeyGroup::Character || key.Group == KeyGroup::Letter;
}

}  // namespace

std::optional<KeyPair> BiosPair(const KeyRow& key, KeyMods mods) {
  if (mods.Alt) return FunctionZero(key.Alt);
  if (mods.Ctrl) return FunctionZero(key.Ctrl);
  bool shifted = mods.Shift;
  if (key.Group == KeyGroup::Letter && mods.CapsLock) shifted = !shifted;
  if (key.Group == KeyGroup::Keypad && mods.NumLock) shifted = !shifted;
  return FunctionZero(shifted ? key.Shift : key.Alone);
}

std::optional<KeyPair> WindowPair(const KeyRow& key, KeyMods mods) {
  if (key.Position == SDL_SCANCODE_F12 && !mods.Ctrl && !mods.Alt)
    return mods.Shift ? PasteKey : CopyKey;
  return BiosPair(key, mods);
}

int AltEntryDigit(const KeyRow& key, KeyMods mods) {
  if (!mods.Alt || key.Alt != AltEntry) return -1;
  return key.Name[2] - '0';
}

const KeyRow* FindKeyByName(std::string_view name) {
  for (const KeyRow& key : Keys)
    if (name == key.Name) return &key;
  return nullptr;
}

const KeyRow* FindKeyByPosition(SDL_Scancode position) {
  for (const KeyRow& key : Keys)
    if (key.Position == position) return &key;
  return nullptr;
}

TypedChar FindKeyByChar(char c) {
  for (const KeyRow& key : Keys) {
    if (!Typing(key)) continue;
    if ((key.Alone & 0xFF) == c) return {&key, false};
    if ((key.Shift & 0xFF) == c) return {&key, true};
  }
  return {};
}

const KeyRow* FindCtrlKey(char c) {
  for (const KeyRow& key : Keys) {
    std::optional<KeyPair> pair = FunctionZero(key.Ctrl);
    if (key.Group != KeyGroup::Keypad && pair && pair->Ascii == c) return &key;
  }
  return nullptr;
}
