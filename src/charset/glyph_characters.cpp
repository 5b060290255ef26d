/*
 * Translates between glyphs, Unicode characters and keys through one 96-entry table: a glyph
 * indexes it directly, while a character is found by scanning it from the front. The layout tables
 * in State join glyphs to keys, so text goes out from key to glyph to character to UTF-8, and a
 * character comes back to a key by the scan. Zero can mean "not found" because glyphs start at 1
 * and keys at 32.
 */
#include "charset/glyph_characters.h"

namespace {

// Glyph g at index g - 1. The letters go as the font has them, Й last and no Ё; the
// rest are the keys in the order of their glyphs.
constexpr char32_t Characters[96] = {
    U'А', U'а', U'Б',  U'б', U'В',
    U'в', U'Г', U'г',  U'Д', U'д',
    U'Е', U'е', U'Ж',  U'ж', U'З',
    U'з', U'И', U'и',  U'К', U'к',
    U'Л', U'л', U'М',  U'м', U'Н',
    U'н', U'О', U'о',  U'П', U'п',
    U'Р', U'р', U'С',  U'с', U'Т',
    U'т', U'У', U'у',  U'Ф', U'ф',
    U'Х', U'х', U'Ц',  U'ц', U'Ч',
    U'ч', U'Ш', U'ш',  U'Щ', U'щ',
    U'Ъ', U'ъ', U'Ы',  U'ы', U'Ь',
    U'ь', U'Э', U'э',  U'Ю', U'ю',
    U'Я', U'я', U'Й',  U'й',  // 1..64
    U'1', U'2', U'3',  U'4', U'5',
    U'6', U'7', U'8',  U'9', U'0',
    U',', U'.', U' ',  U'/', CursorMarkCharacter,
    U'"', U':', U'(',  U')', U'#',
    U'@', U'$', U'%',  U'!', U'^',
    U'&', U'*', U'\\', U'|', U'<',
    U'>', U'?',  // 65..96
};

}  // namespace

// g must be 1..96, as nothing checks it here; 0 would read before the table.
char32_t GlyphCharacter(GlyphCode g) {
  return Characters[g - 1];
}

GlyphCode LetterGlyph(char32_t c) {
  for (int g = 1; g <= 64; ++g)
    if (Characters[g - 1] == c) return static_cast<GlyphCode>(g);
  return 0;
}

KeyCode KeyShowing(char32_t c) {
  if (c == U'Ё' || c == U'ё') c = c == U'Ё' ? U'Е' : U'е';
  for (int g = 1; g <= 96; ++g)
    if (Characters[g - 1] == c) return State.GlyphToKey[g];
  return 0;
}

void AppendUtf8(std::string& text, char32_t c) {
  auto byte = [&text](char32_t b) { text += static_cast<char>(b); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    // А, U+0410, gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x10 = 0x90.
    byte(0xC0 | c >> 6);
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12);
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18);
    byte(0x80 | (c >> 12 & 0x3F));
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

std::string DocumentText(std::span<const LineString> lines) {
  std::string text;
  for (const LineString& line : lines) {
    for (KeyCode k : KeysOf(line)) AppendUtf8(text, GlyphCharacter(State.KeyToGlyph[k]));
    // An empty line still gives its LF, so the line count survives.
    text += '\n';
  }
  return text;
}
