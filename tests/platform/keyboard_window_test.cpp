// The window's key events turned into the pairs of the BIOS read, without a window:
// the events are made here as SDL would make them.
#include "platform/keyboard/keyboard_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "keyboard_helpers.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/keyboard.h"
#include "support/program_start.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode s, Uint16 mod, SDL_Keycode sym = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = s;
  e.key.keysym.mod = mod;
  e.key.keysym.sym = sym;
  return e;
}
// `sym` is the character the desktop's layout puts on the key.
SDL_Event Down(SDL_Scancode s, Uint16 mod = KMOD_NONE, SDL_Keycode sym = 0) {
  return Key(SDL_KEYDOWN, s, mod, sym);
}
SDL_Event Up(SDL_Scancode s, Uint16 mod = KMOD_NONE) {
  return Key(SDL_KEYUP, s, mod);
}
SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most one byte less than the field holds is copied; the last stays 0 from the zeroed event
  // and ends the text.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

// The pairs that the events put in the buffer, a character still waiting for its
// text included (as after two waits for events).
std::string Typed(const std::vector<SDL_Event>& events) {
  UseKeys("");
  BuildLayoutTables();
  SetTextKeys(KeyShowing);
  for (const SDL_Event& e : events) WindowKeyEvent(e);
  AgeWindowText();
  AgeWindowText();
  // The break pairs are taken through a call of their own and come first, so they lead the result
  // even when an ordinary key went down before them.
  std::vector<KeyPair> keys;
  while (std::optional<KeyPair> key = TakeBreakKey()) keys.push_back(*key);
  while (std::optional<KeyPair> key = TakeTypedKey()) keys.push_back(*key);
  return Hex(keys);
}

// Shift, Ctrl and Alt stand for the left keys; the right Alt is spelled out where it is used,
// since it may be a layout's AltGr.
constexpr Uint16 Shift = KMOD_LSHIFT, Ctrl = KMOD_LCTRL, Alt = KMOD_LALT, Num = KMOD_NUM,
                 Caps = KMOD_CAPS;

struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  const char* pairs;
};

// A letter key waits for its text, and the next key down settles it: in "order kept" A becomes
// 1E61 as B arrives, and the text b goes to B.
TEST(WindowKeys, GiveThePairsOfTheirPlaceOnAUsKeyboard) {
  // Fewer pairs than keys mean that some keys give nothing. In the cursor block Ctrl+Up and
  // Alt+Delete drop out, and Num Lock leaves Up at 4800. On the keypad 7 is Home (4700) without
  // Num Lock, the digit (4737) with it and Home again with Shift added; 5 gives a pair under Num
  // Lock but none without.
  const Case cases[] = {
      {"letter", {Down(SDL_SCANCODE_A), Text("a")}, "1E61"},
      {"capital", {Down(SDL_SCANCODE_A, Shift), Text("A")}, "1E41"},
      {"no text came", {Down(SDL_SCANCODE_A)}, "1E61"},
      {"order kept", {Down(SDL_SCANCODE_A), Down(SDL_SCANCODE_B), Text("b")}, "1E61 3062"},
      {"ctrl letter", {Down(SDL_SCANCODE_A, Ctrl)}, "1E01"},
      {"ctrl z", {Down(SDL_SCANCODE_Z, KMOD_RCTRL)}, "2C1A"},
      {"alt letter, its text unheeded", {Down(SDL_SCANCODE_X, Alt), Text("x")}, "2D00"},
      {"alt digit", {Down(SDL_SCANCODE_2, KMOD_RALT)}, "7900"},
      {"alt equals", {Down(SDL_SCANCODE_EQUALS, Alt)}, "8300"},
      {"ctrl 1", {Down(SDL_SCANCODE_1, Ctrl)}, ""},
      {"function keys",
       {Down(SDL_SCANCODE_F1), Down(SDL_SCANCODE_F10, Shift), Down(SDL_SCANCODE_F1, Ctrl),
        Down(SDL_SCANCODE_F10, Alt)},
       "3B00 5D00 5E00 7100"},
      {"the clipboard's keys, F12 and Shift+F12 alone",
       {Down(SDL_SCANCODE_F12), Down(SDL_SCANCODE_F12, KMOD_RSHIFT), Down(SDL_SCANCODE_F12, Ctrl),
        Down(SDL_SCANCODE_F12, Alt), Down(SDL_SCANCODE_F12, Shift | Ctrl)},
       "8600 8800"},
      {"enter and its kind",
       {Down(SDL_SCANCODE_RETURN), Down(SDL_SCANCODE_KP_ENTER), Down(SDL_SCANCODE_RETURN, Ctrl),
        Down(SDL_SCANCODE_BACKSPACE), Down(SDL_SCANCODE_BACKSPACE, Ctrl),
        Down(SDL_SCANCODE_BACKSPACE, Alt), Down(SDL_SCANCODE_TAB), Down(SDL_SCANCODE_TAB, Shift),
        Down(SDL_SCANCODE_TAB, Ctrl), Down(SDL_SCANCODE_ESCAPE)},
       "1C0D 1C0D 1C0A 0E08 0E7F 0F09 0F00 011B"},
      {"cursor block",
       {Down(SDL_SCANCODE_HOME), Down(SDL_SCANCODE_UP, Num), Down(SDL_SCANCODE_PAGEDOWN, Shift),
        Down(SDL_SCANCODE_LEFT, Ctrl), Down(SDL_SCANCODE_UP, Ctrl), Down(SDL_SCANCODE_DELETE, Alt)},
       "4700 4800 5100 7300"},
      {"keypad",
       {Down(SDL_SCANCODE_KP_7), Down(SDL_SCANCODE_KP_7, Num), Text("7"),
        Down(SDL_SCANCODE_KP_7, Num | Shift), Down(SDL_SCANCODE_KP_5), Down(SDL_SCANCODE_KP_5, Num),
        Down(SDL_SCANCODE_KP_PERIOD, Num), Down(SDL_SCANCODE_KP_MULTIPLY)},
       "4700 4737 4700 4C35 532E 372A"},
      {"shift keys and locks alone",
       {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_CAPSLOCK),
        Down(SDL_SCANCODE_NUMLOCKCLEAR), Down(SDL_SCANCODE_SCROLLLOCK), Down(SDL_SCANCODE_F11)},
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.events), c.pairs) << c.name;
}

// The text chooses the character while the scan code stays that of the key pressed: a on the US Q
// gives 1061. A Cyrillic letter takes the whole pair of the key that types its glyph, so ф on the
// US A gives 2166, its case read from the text and not from Shift or Caps Lock. A text of two
// characters is passed over for the US character, but one character that no glyph shows gives
// nothing.
TEST(WindowKeys, TypeTheDesktopLayoutsCharacter) {
  // Right Alt counts as AltGr when it yields an ASCII character other than the key's own: @ on Q
  // gives 1040. A q or Q there is plain Alt+Q, 1000. With Shift held, @ on the 2 remains Alt+2,
  // 7900. Text beyond ASCII, or no text at all, also leaves the Alt pair, or nothing where Alt has
  // none for the key.
  const Case cases[] = {
      {"French layout", {Down(SDL_SCANCODE_Q), Text("a")}, "1061"},
      {"German layout", {Down(SDL_SCANCODE_2, Shift), Text("\"")}, "0322"},
      // ф on the US A, whose glyph the f key types.
      {"Cyrillic layout", {Down(SDL_SCANCODE_A), Text("\xD1\x84")}, "2166"},
      {"Cyrillic capital", {Down(SDL_SCANCODE_A, Shift), Text("\xD0\xA4")}, "2146"},
      {"Cyrillic, Caps Lock", {Down(SDL_SCANCODE_A, Caps), Text("\xD0\xA4")}, "2146"},
      {"Cyrillic, Caps Lock and Shift",
       {Down(SDL_SCANCODE_A, Caps | Shift), Text("\xD1\x84")},
       "2166"},
      {"Cyrillic, Ctrl", {Down(SDL_SCANCODE_A, Ctrl), Text("\xD1\x84")}, "1E01"},
      {"a character no glyph shows", {Down(SDL_SCANCODE_A), Text("\xC3\xA4")}, ""},
      {"a text of two characters", {Down(SDL_SCANCODE_A), Text("ab")}, "1E61"},
      {"a text of two Cyrillic characters",
       {Down(SDL_SCANCODE_A), Text("\xD1\x84\xD1\x84")},
       "1E61"},
      {"text without a key", {Text("z")}, ""},
      {"AltGr of a German layout", {Down(SDL_SCANCODE_Q, KMOD_RALT, 'q'), Text("@")}, "1040"},
      {"AltGr of a French layout", {Down(SDL_SCANCODE_0, KMOD_RALT, 0xE0), Text("@")}, "0B40"},
      {"AltGr, no ASCII there", {Down(SDL_SCANCODE_A, KMOD_RALT, 'a'), Text("\xC3\xA6")}, "1E00"},
      {"right Alt of a US layout", {Down(SDL_SCANCODE_Q, KMOD_RALT, 'q'), Text("q")}, "1000"},
      {"right Alt, Caps Lock", {Down(SDL_SCANCODE_Q, KMOD_RALT | Caps, 'q'), Text("Q")}, "1000"},
      {"right Alt, Shift", {Down(SDL_SCANCODE_2, KMOD_RALT | Shift, '2'), Text("@")}, "7900"},
      {"right Alt, no text", {Down(SDL_SCANCODE_X, KMOD_RALT, 'x')}, "2D00"},
      {"right Alt on a key Alt drops", {Down(SDL_SCANCODE_SEMICOLON, KMOD_RALT, ';')}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.events), c.pairs) << c.name;
}

// Digits build a decimal number with or without Num Lock, and letting go of Alt gives it modulo
// 256 under scan code 00: 6 and 5 make 65, hex 41; 300 leaves 44, hex 2C.
TEST(WindowKeys, AltWithKeypadDigitsComposesACharacter) {
  const Case cases[] = {
      {"65",
       {Down(SDL_SCANCODE_LALT, Alt), Down(SDL_SCANCODE_KP_6, Alt), Up(SDL_SCANCODE_KP_6, Alt),
        Down(SDL_SCANCODE_KP_5, Alt | Num), Up(SDL_SCANCODE_LALT)},
       "0041"},
      {"modulo 256",
       {Down(SDL_SCANCODE_KP_3, Alt), Down(SDL_SCANCODE_KP_0, Alt), Down(SDL_SCANCODE_KP_0, Alt),
        Up(SDL_SCANCODE_LALT)},
       "002C"},
      {"not before Alt is let go", {Down(SDL_SCANCODE_KP_1, Alt)}, ""},
      {"nor while the other Alt is held",
       {Down(SDL_SCANCODE_KP_1, KMOD_LALT | KMOD_RALT), Up(SDL_SCANCODE_LALT, KMOD_RALT)},
       ""},
      {"another key ends the entry",
       {Down(SDL_SCANCODE_KP_6, Alt), Down(SDL_SCANCODE_A, Alt), Up(SDL_SCANCODE_LALT)},
       "1E00"},
      {"an entry of 0 gives nothing", {Down(SDL_SCANCODE_KP_0, Alt), Up(SDL_SCANCODE_LALT)}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.events), c.pairs) << c.name;
}

TEST(WindowKeys, PauseSwallowsTheNextKey) {
  // Shift does not count as the key that ends the pause. A does, and it is lost with its text, so
  // B is the first to arrive.
  EXPECT_EQ(Typed({Down(SDL_SCANCODE_PAUSE), Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_A),
                   Text("a"), Down(SDL_SCANCODE_B), Text("b")}),
            "3062");
}

TEST(WindowKeys, CtrlPauseIsTheBreakRequest) {
  EXPECT_EQ(Typed({Down(SDL_SCANCODE_A), Down(SDL_SCANCODE_PAUSE, Ctrl)}), "0000 1E61");
  EXPECT_TRUE(BreakRequested());
}

TEST(WindowKeys, TheCloseButtonIsEsc) {
  UseKeys("");
  WindowKeyEvent(Down(SDL_SCANCODE_A));
  WindowCloseRequested();
  // A was still waiting for its text; the close request settles it with the US character first, so
  // Esc cannot overtake it.
  EXPECT_EQ(Hex(TakeTypedKey()), "1E61");
  EXPECT_EQ(Hex(TakeTypedKey()), "011B");
  EXPECT_FALSE(KeyWaiting());
}

TEST(WindowKeys, ACharacterWaitsOneWaitForItsText) {
  UseKeys("");
  WindowKeyEvent(Down(SDL_SCANCODE_Q));
  AgeWindowText();
  EXPECT_FALSE(KeyWaiting());
  WindowKeyEvent(Text("a"));
  EXPECT_EQ(Hex(TakeTypedKey()), "1061");
  // A text later than a wait of its own is no longer the key's.
  WindowKeyEvent(Down(SDL_SCANCODE_Q));
  AgeWindowText();
  // The second wait gives up on the text and settles the key as the US q; the a that follows finds
  // no key to belong to.
  AgeWindowText();
  WindowKeyEvent(Text("a"));
  EXPECT_EQ(Hex(TakeTypedKey()), "1071");
  EXPECT_FALSE(KeyWaiting());
}

}  // namespace
