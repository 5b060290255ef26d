// The key script's text turned into keys and actions, and the names it refuses.
#include "platform/keyboard/key_script.h"

#include <gtest/gtest.h>

#include "keyboard_helpers.h"

namespace {

// Writes the parsed items as one line of text, so a test can compare a whole script at once. A
// script with an error fails the calling test here.
std::string Items(std::string_view text) {
  KeyScript script = ParseKeyScript(text);
  EXPECT_EQ(script.Error, "") << text;
  std::string out;
  for (const ScriptItem& item : script.Items) {
    if (!out.empty()) out += ' ';
    switch (item.What) {
      case ScriptItem::Kind::Key:
        out += Hex(item.Key);
        break;
      case ScriptItem::Kind::Break:
        out += "break";
        break;
      case ScriptItem::Kind::Snapshot:
        out += "snapshot:" + item.Path;
        break;
      case ScriptItem::Kind::Wait:
        out += "wait";
        break;
    }
  }
  return out;
}

// The high byte is the key's scan code and the low byte its character, so a and A share 1E and
// differ only in 61 and 41. A doubled opening brace types one brace, while a closing brace on its
// own stands for itself.
TEST(KeyScript, TypesCharactersAsOnAUsKeyboard) {
  EXPECT_EQ(Items("aA1! "), "1E61 1E41 0231 0221 3920");
  EXPECT_EQ(Items("C:\\x}"), "2E43 273A 2B5C 2D78 1B7D");
  EXPECT_EQ(Items("{{x"), "1A7B 2D78");
  EXPECT_EQ(Items(""), "");
}

TEST(KeyScript, NamesKeysWithTheirModifiers) {
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"{Enter}{Esc}{Backspace}{Tab}{Space}", "1C0D 011B 0E08 0F09 3920"},
      {"{F1}{F10}{Up}{Down}{Left}{Right}", "3B00 4400 4800 5000 4B00 4D00"},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", "4700 4F00 4900 5100 5200 5300"},
      {"{Shift+F6}{Alt+F7}{Alt+2}{Ctrl+F1}", "5900 6E00 7900 5E00"},
      {"{Ctrl+Backspace}{Ctrl+Enter}{Ctrl+Home}{Shift+Tab}", "0E7F 1C0A 7700 0F00"},
      {"{Ctrl+a}{Ctrl+A}{Alt+x}{Alt+X}{Shift+a}{A}", "1E01 1E01 2D00 2D00 1E41 1E41"},
      {"{Alt++}{Alt+=}{+}{KP+}{Ctrl+-}", "8300 8300 0D2B 4E2B 0C1F"},
      {"{Ctrl+Alt+a}{Shift+Ctrl+Right}", "1E00 7400"},
      // Names of keys that the read never delivers give nothing, but the clipboard's.
      {"{F11}{Ctrl+1}{Alt+Esc}{Ctrl+Up}{KP5}{Alt+Backspace}{Ctrl+Tab}{Ctrl+F12}{Alt+F12}", ""},
      {"{F12}{Shift+F12}", "8600 8800"},
  };
  for (const Case& c : cases) EXPECT_EQ(Items(c.text), c.items) << c.text;
}

TEST(KeyScript, RawPairsBreakAndActions) {
  // A raw pair gives scan code and character in decimal, so 59:0 becomes 3B00. Each part may run
  // from 0 to 255, whether or not a real key has that code.
  EXPECT_EQ(Items("{59:0}{0:0}{255:255}"), "3B00 0000 FFFF");
  EXPECT_EQ(Items("a{Ctrl+Break}b"), "1E61 break 3062");
  EXPECT_EQ(Items("{Snapshot}x{Snapshot:shots/a b.png}{Wait}"),
            "snapshot: 2D78 snapshot:shots/a b.png wait");
}

// NumLock yields no item itself but turns keypad 8 from the arrow, 4800, into the digit, 4838.
// Shift reverses that for one key, and the separate Up key is unaffected.
TEST(KeyScript, NumLockTurnsTheKeypad) {
  EXPECT_EQ(Items("{KP8}{NumLock}{KP8}{Shift+KP8}{KP.}{NumLock}{KP8}{Up}"),
            "4800 4838 4800 532E 4800 4800");
}

// Digits gather into a decimal number that comes out as one character before the next other item,
// or at the end of the script. 2563 leaves 3 after division by 256, and 6566 leaves 166, or A6. A
// total of zero yields nothing.
TEST(KeyScript, KeypadDigitsWithAltMakeOneCharacter) {
  EXPECT_EQ(Items("{Alt+KP6}{Alt+KP5}x"), "0041 2D78");
  EXPECT_EQ(Items("{Alt+KP2}{Alt+KP2}{Alt+KP5}"), "00E1");
  EXPECT_EQ(Items("{Alt+KP2}{Alt+KP5}{Alt+KP6}{Alt+KP3}"), "0003");  // modulo 256
  EXPECT_EQ(Items("{Alt+KP6}{Alt+KP5}{Alt+KP6}{Alt+KP6}"), "00A6");
  EXPECT_EQ(Items("{Alt+KP1}{Snapshot}"), "0001 snapshot:");
  EXPECT_EQ(Items("{Alt+KP0}{Alt+KP0}"), "");
}

TEST(KeyScript, RefusesWhatItDoesNotKnowNamingIt) {
  struct Case {
    const char* text;
    const char* named;
  } cases[] = {
      {"ab{Bogus}", "{Bogus}"},
      {"{enter}", "{enter}"},
      {"{}", "{}"},
      {"{Shift+}", "{Shift+}"},
      {"{Shift+Wait}", "{Shift+Wait}"},
      {"{Snapshot:}", "{Snapshot:}"},
      {"{300:0}", "{300:0}"},
      {"{1:2:3}", "{1:2:3}"},
      {"{Alt+59:0}", "{Alt+59:0}"},
      {"ok{Enter", "{Enter"},
      {"a\tb", "\\x09"},
      {"\xD0\x96", "\\xD0"},
  };
  for (const Case& c : cases) {
    KeyScript script = ParseKeyScript(c.text);
    // Only the offending piece is looked for, so the rest of the message may change freely. Bytes
    // that can't be shown are named in hexadecimal.
    EXPECT_NE(script.Error.find(c.named), std::string::npos) << c.text << ": " << script.Error;
    // One mistake empties the whole script, so the valid "ab" before {Bogus} is not delivered
    // either.
    EXPECT_TRUE(script.Items.empty()) << c.text;
  }
}

}  // namespace
