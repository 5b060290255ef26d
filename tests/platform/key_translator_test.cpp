// The key translator alone, without a window or a page: what a host's key, with the
// character its layout puts there, and a text that comes with no key give.
#include "platform/keyboard/key_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "keyboard_helpers.h"

namespace {

using P = KeyPosition;

class KeyTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLayoutTables();
    SetTextKeys(KeyShowing);
  }
  void TearDown() override { SetTextKeys(nullptr); }
};

HostKey Typed(P position, char32_t text, KeyMods mods = {}) {
  return {.Position = position, .Mods = mods, .Text = text};
}

// The pairs, and a bell as "bell".
std::string Result(const Translated& t) {
  std::string text = Hex(t.Pairs);
  if (t.Bell) text += text.empty() ? "bell" : " bell";
  return text;
}

struct KeyCase {
  const char* name;
  HostKey key;
  const char* result;
};

TEST_F(KeyTranslation, AKeysCharacterThatIsNotAsciiTypesTheKeyWhoseGlyphShowsIt) {
  constexpr KeyMods Shift{.Shift = true}, Caps{.CapsLock = true};
  const KeyCase cases[] = {
      // ЙЦУКЕН: п on the US G, whose glyph the [ key types; р on H, typed by p.
      {"a Cyrillic letter", Typed(P::G, U'п'), "1A5B"},
      {"another", Typed(P::H, U'р'), "1970"},
      {"its capital, with Shift", Typed(P::G, U'П', Shift), "1A7B"},
      {"its capital, with Caps Lock", Typed(P::G, U'П', Caps), "1A7B"},
      {"small again, Caps Lock and Shift", Typed(P::G, U'п', {.Shift = true, .CapsLock = true}),
       "1A5B"},
      {"ё, which the font has not, as е", Typed(P::Grave, U'ё'), "1265"},
      {"a letter no glyph shows rings the bell", Typed(P::Q, U'ä'), "bell"},
      {"so does the cursor mark's character", Typed(P::Q, U'\u2581'), "bell"},
      // The layout's ASCII stands as it did: ЙЦУКЕН's . on the US / and its , ; "
      // with Shift on / 4 2 type their own glyphs.
      {"full stop", Typed(P::Slash, U'.'), "352E"},
      {"comma", Typed(P::Slash, U',', Shift), "352C"},
      {"semicolon", Typed(P::Digit4, U';', Shift), "053B"},
      {"quotation mark", Typed(P::Digit2, U'"', Shift), "0322"},
      {"a US layout", Typed(P::G, U'g'), "2267"},
      {"no character: the US one", Typed(P::G, 0), "2267"},
      // Combinations go by the key's place.
      {"Ctrl", Typed(P::G, U'п', {.Ctrl = true}), "2207"},
      {"Alt", Typed(P::G, U'п', {.Alt = true}), "2200"},
      {"a key that types no character", Typed(P::F1, U'п'), "3B00"},
      {"the keypad", Typed(P::Kp7, U'п', {.NumLock = true}), "4737"},
  };
  for (const KeyCase& c : cases) {
    KeyTranslator translator;
    EXPECT_EQ(Result(translator.Key(c.key)), c.result) << c.name;
  }
}

TEST_F(KeyTranslation, AltGrTypesTheLayoutsAsciiWhereTheHostCannotTellTheKeysOwn) {
  auto altGr = [](P position, char32_t text) {
    return HostKey{.Position = position, .Mods = {.Alt = true}, .AltGr = true, .Text = text};
  };
  const KeyCase cases[] = {
      {"@ of a German Q", altGr(P::Q, U'@'), "1040"},
      {"a letter is the key's own: Alt", altGr(P::Q, U'q'), "1000"},
      {"a digit too", altGr(P::Digit2, U'2'), "7900"},
      {"not ASCII: Alt", altGr(P::A, U'æ'), "1E00"},
  };
  for (const KeyCase& c : cases) {
    KeyTranslator translator;
    EXPECT_EQ(Result(translator.Key(c.key)), c.result) << c.name;
  }
}

TEST_F(KeyTranslation, TextWithNoKeyIsTypedAsThePasteTypesIt) {
  const struct {
    const char* name;
    const char* text;
    const char* result;
  } cases[] = {
      {"ASCII by its US keys", "n!", "316E 0221"},
      {"Cyrillic by the keys of their glyphs", "Привет", "1A7B 1970 316E 2F76 1265 1474"},
      {"a line end in any form is one Enter", "a\nb\r\nc\rd", "1E61 1C0D 3062 1C0D 2E63 1C0D 2064"},
      {"what no key types is passed over with one bell", "ä, ß", "332C 3920 bell"},
      {"a control character", "a\tb", "1E61 3062 bell"},
      {"bytes that are not UTF-8", "a\xFF\xD0", "1E61 bell"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    KeyTranslator translator;
    EXPECT_EQ(Result(translator.Text(c.text)), c.result) << c.name;
  }
}

TEST_F(KeyTranslation, BeforeTheLayoutIsKnownOnlyAsciiTypes) {
  SetTextKeys(nullptr);
  KeyTranslator translator;
  EXPECT_EQ(Result(translator.Key(Typed(P::G, U'п'))), "bell");
  EXPECT_EQ(Result(translator.Text("nп")), "316E bell");
}

}  // namespace
