/*
 * Decodes one character from the front of a view, which is shortened only on success. The text
 * must not be empty, as its first byte is read before any length check.
 */
#include "platform/utf8.h"

#include <cstddef>

char32_t TakeUtf8Character(std::string_view& text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  std::size_t length = 0;  // a continuation byte, or a lead byte that UTF-8 never uses
  if (first < 0x80)
    length = 1;
  else if (first >= 0xC2 && first < 0xE0)
    length = 2;
  else if (first >= 0xE0 && first < 0xF0)
    length = 3;
  else if (first >= 0xF0 && first < 0xF5)
    length = 4;
  if (length == 0 || text.size() < length) return NotUtf8;
  // The mask keeps the lead byte's payload: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return NotUtf8;
    c = c << 6 | (byte(i) & 0x3F);
  }
  constexpr char32_t Lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms that the lead byte lets through: E0 80 80 gives 0, below 0x800.
  if (c < Lowest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return NotUtf8;
  text.remove_prefix(length);
  return c;
}
