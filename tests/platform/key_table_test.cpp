// The pairs of the BIOS keyboard read, key by key and modifier by modifier.
#include "platform/keyboard/key_table.h"

#include <gtest/gtest.h>

#include "keyboard_helpers.h"

namespace {

// Each row is one call of BiosPair. The expected pair is four hex digits, scan code first and
// character second, so 1E61 is scan code 1E with the character 61, a small a. The word none is
// what Hex prints for an empty optional.
struct KeyCase {
  const char* key;
  KeyMods mods;
  const char* pair;  // "none": the read gives nothing for it
};

// Flags left out of the braces keep their defaults. Designated initializers must follow the order
// in which KeyMods declares its members, so a reordering there stops these lines from compiling.
constexpr KeyMods Plain{};
constexpr KeyMods Shift{.Shift = true};
constexpr KeyMods Ctrl{.Ctrl = true};
constexpr KeyMods Alt{.Alt = true};
constexpr KeyMods Caps{.CapsLock = true};
constexpr KeyMods CapsShift{.Shift = true, .CapsLock = true};
constexpr KeyMods Num{.NumLock = true};
constexpr KeyMods NumShift{.Shift = true, .NumLock = true};
constexpr KeyMods CtrlAlt{.Ctrl = true, .Alt = true};

// The rows pick the ends of each range. With Ctrl, z gives 1A because it is letter 26, and m gives
// 0D as letter 13. Alt sets the character to 0, and the digit row then changes its scan codes as
// well, from 7800 for 1 up to 8300 for =. F1 to F10 run over ten codes in a row for each modifier:
// 3B to 44 plain, 54 to 5D with Shift, 5E to 67 with Ctrl, 68 to 71 with Alt. Where Ctrl and Alt
// are both down, Alt wins.
const KeyCase Cases[] = {
    // Letters: Shift and Caps Lock turn them, Ctrl gives their place in the alphabet.
    {"a", Plain, "1E61"},
    {"a", Shift, "1E41"},
    {"a", Caps, "1E41"},
    {"a", CapsShift, "1E61"},
    {"a", Ctrl, "1E01"},
    {"z", Ctrl, "2C1A"},
    {"m", Ctrl, "320D"},
    {"a", Alt, "1E00"},
    {"m", Alt, "3200"},
    {"q", Alt, "1000"},
    {"a", CtrlAlt, "1E00"},
    // Digits and punctuation; Caps Lock leaves them alone.
    {"1", Plain, "0231"},
    {"1", Shift, "0221"},
    {"1", Caps, "0231"},
    {"1", Ctrl, "none"},
    {"2", Ctrl, "0300"},
    {"6", Ctrl, "071E"},
    {"-", Ctrl, "0C1F"},
    {"1", Alt, "7800"},
    {"2", Alt, "7900"},
    {"0", Alt, "8100"},
    {"-", Alt, "8200"},
    {"=", Alt, "8300"},
    {";", Shift, "273A"},
    {";", Ctrl, "none"},
    {";", Alt, "none"},
    {"`", Plain, "2960"},
    {"\\", Ctrl, "2B1C"},
    {"[", Ctrl, "1A1B"},
    {"]", Alt, "none"},
    {"/", Shift, "353F"},
    {"Space", Plain, "3920"},
    {"Space", Shift, "3920"},
    {"Space", Ctrl, "3920"},
    {"Space", Alt, "3920"},
    // Function keys; F11 and F12 belong to the extended read only.
    {"F1", Plain, "3B00"},
    {"F10", Plain, "4400"},
    {"F1", Shift, "5400"},
    {"F10", Shift, "5D00"},
    {"F1", Ctrl, "5E00"},
    {"F10", Ctrl, "6700"},
    {"F1", Alt, "6800"},
    {"F10", Alt, "7100"},
    {"F11", Plain, "none"},
    {"F12", Plain, "none"},
    {"F12", Shift, "none"},
    {"F11", Alt, "none"},
    // Enter, Backspace, Tab, Esc.
    {"Enter", Plain, "1C0D"},
    {"KPEnter", Plain, "1C0D"},
    {"Enter", Ctrl, "1C0A"},
    {"KPEnter", Ctrl, "1C0A"},
    {"Enter", Alt, "none"},
    {"KPEnter", Alt, "none"},
    {"Backspace", Plain, "0E08"},
    {"Backspace", Shift, "0E08"},
    {"Backspace", Ctrl, "0E7F"},
    {"Backspace", Alt, "none"},
    {"Tab", Plain, "0F09"},
    {"Tab", Shift, "0F00"},
    {"Tab", Ctrl, "none"},
    {"Esc", Plain, "011B"},
    {"Esc", Ctrl, "011B"},
    {"Esc", Alt, "none"},
    // The grey cursor block, whatever Shift and Num Lock say.
    {"Home", Plain, "4700"},
    {"Up", Plain, "4800"},
    {"PgUp", Plain, "4900"},
    {"Left", Plain, "4B00"},
    {"Right", Plain, "4D00"},
    {"End", Plain, "4F00"},
    {"Down", Plain, "5000"},
    {"PgDn", Plain, "5100"},
    {"Ins", Plain, "5200"},
    {"Del", Plain, "5300"},
    {"Home", Shift, "4700"},
    {"Del", Num, "5300"},
    {"Home", Ctrl, "7700"},
    {"End", Ctrl, "7500"},
    {"PgUp", Ctrl, "8400"},
    {"PgDn", Ctrl, "7600"},
    {"Left", Ctrl, "7300"},
    {"Right", Ctrl, "7400"},
    {"Up", Ctrl, "none"},
    {"Down", Ctrl, "none"},
    {"Ins", Ctrl, "none"},
    {"Del", Ctrl, "none"},
    {"Home", Alt, "none"},
    {"Left", Alt, "none"},
    {"Del", Alt, "none"},
    // The keypad: Num Lock gives digits, Shift turns it back.
    {"KP7", Plain, "4700"},
    {"KP7", Num, "4737"},
    {"KP7", NumShift, "4700"},
    {"KP7", Shift, "4737"},
    {"KP5", Plain, "none"},
    {"KP5", Num, "4C35"},
    {"KP.", Plain, "5300"},
    {"KP.", Num, "532E"},
    {"KP0", Num, "5230"},
    {"KP-", Plain, "4A2D"},
    {"KP+", Num, "4E2B"},
    {"KP*", Plain, "372A"},
    {"KP/", Plain, "352F"},
    {"KP7", Ctrl, "7700"},
    {"KP9", Ctrl, "8400"},
    {"KP8", Ctrl, "none"},
    {"KP-", Alt, "none"},
    {"KP7", Alt, "none"},
};

TEST(KeyTable, GivesThePairsOfTheBiosRead) {
  for (const KeyCase& c : Cases) {
    const KeyRow* key = FindKeyByName(c.key);
    // A misspelt key name ends the test here, since the next step dereferences the pointer. A
    // wrong pair is an EXPECT, so the rows after it still run.
    ASSERT_NE(key, nullptr) << c.key;
    EXPECT_EQ(Hex(BiosPair(*key, c.mods)), c.pair)
        << c.key << " shift " << c.mods.Shift << " ctrl " << c.mods.Ctrl << " alt " << c.mods.Alt
        << " num " << c.mods.NumLock << " caps " << c.mods.CapsLock;
  }
}

// AltEntryDigit answers for the keys that BiosPair gives nothing for under Alt, such as KP7. It
// returns the digit, or -1 when the key is no part of an entry; 0 is a real digit, so a caller has
// to compare with -1 and not test for zero.
TEST(KeyTable, KeypadDigitsWithAltAreAnAltEntry) {
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("KP7"), Alt), 7);
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("KP0"), Alt), 0);
  // Num Lock makes no difference to an entry; Alt alone decides.
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("KP0"), {.Alt = true, .NumLock = true}), 0);
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("KP7"), Num), -1);
  // Home sends the same plain pair as KP7, and the 7 of the main block bears the same digit, yet
  // neither may count as a keypad digit.
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("Home"), Alt), -1);
  EXPECT_EQ(AltEntryDigit(*FindKeyByName("7"), Alt), -1);
}

// A round trip: the key found for a character, pressed with the Shift that the search asks for,
// must give that character back. The range is 32 to 126, which leaves out the control codes and
// 127.
TEST(KeyTable, EveryPrintableCharacterHasTheKeyThatTypesIt) {
  for (char c = 32; c < 127; ++c) {
    TypedChar typed = FindKeyByChar(c);
    ASSERT_NE(typed.Key, nullptr) << c;
    std::optional<KeyPair> pair = BiosPair(*typed.Key, {.Shift = typed.Shift});
    ASSERT_TRUE(pair) << c;
    EXPECT_EQ(pair->Ascii, c);
  }
  // From the main block, not the keypad.
  EXPECT_EQ(Hex(BiosPair(*FindKeyByChar('*').Key, Shift)), "092A");
  // The keypad's plus would give 4E2B, so the scan code 0D shows which of the two keys was chosen.
  EXPECT_EQ(Hex(BiosPair(*FindKeyByChar('+').Key, Shift)), "0D2B");
  EXPECT_TRUE(FindKeyByChar('A').Shift);
  EXPECT_FALSE(FindKeyByChar('a').Shift);
  // The Tab key does give character 9, but the search by character takes printable ones and
  // refuses it.
  EXPECT_EQ(FindKeyByChar('\t').Key, nullptr);
}

// The same round trip for the codes 0 to 31, with Ctrl held in place of Shift.
TEST(KeyTable, EveryControlCodeHasTheKeyThatGivesItWithCtrl) {
  for (char c = 0; c < 32; ++c) {
    const KeyRow* key = FindCtrlKey(c);
    ASSERT_NE(key, nullptr) << int(c);
    EXPECT_EQ(BiosPair(*key, Ctrl)->Ascii, c);
  }
  // Code 0 is the odd one: it comes from Ctrl with 2, whose pair is 0300, and not from a letter.
  EXPECT_STREQ(FindCtrlKey(0)->Name, "2");
  // Ctrl with j gives 10 as well, being the tenth letter, so this settles which of the two keys is
  // found.
  EXPECT_STREQ(FindCtrlKey(10)->Name, "Enter");
}

// A position can exist without a row in the table. Pause is one, and the answer for it is a null
// pointer that callers have to check for.
TEST(KeyTable, FindsKeysByTheirPlaceOnTheDesk) {
  EXPECT_STREQ(FindKeyByPosition(KeyPosition::Q)->Name, "q");
  EXPECT_STREQ(FindKeyByPosition(KeyPosition::Kp7)->Name, "KP7");
  EXPECT_STREQ(FindKeyByPosition(KeyPosition::Home)->Name, "Home");
  EXPECT_EQ(FindKeyByPosition(KeyPosition::Pause), nullptr);
}

}  // namespace
