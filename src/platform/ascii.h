// Letter case the way DOS and the keyboard know it: A..Z and a..z, nothing else.
#pragma once

template <typename C>
constexpr C AsciiUpper(C c) {
  return c >= 'a' && c <= 'z' ? static_cast<C>(c - 'a' + 'A') : c;
}

template <typename C>
constexpr C AsciiLower(C c) {
  return c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
}
