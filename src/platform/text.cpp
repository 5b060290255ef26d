// Placeholder until the fonts land.
#include "platform/graphics.h"
void SetTextStyle(int, int, int) {}
void OutText(std::string_view) {}
void OutTextXY(int, int, std::string_view) {}
// Counts bytes at eight pixels each, whatever style was set: three bytes give 24.
int TextWidth(std::string_view t) {
  return static_cast<int>(t.size()) * 8;
}
int TextHeight(std::string_view) {
  return 8;
}
