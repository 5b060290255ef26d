// Reading UTF-8 text: the clipboard's, the companion tool's text files, and what the
// window's and the page's layouts type.
#pragma once

#include <string_view>

// The next character of well-formed UTF-8 (no overlong forms, no surrogates), taken
// off the front of `text`; NotUtf8, and `text` as it was, otherwise.
constexpr char32_t NotUtf8 = 0xFFFFFFFF;
char32_t TakeUtf8Character(std::string_view& text);
