#include "editor/prompts.h"

#include <algorithm>

#include "charset/glyph_characters.h"
#include "charset/glyph_images.h"
#include "platform/ascii.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/console.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"
#include "state/read_key_char.h"

namespace {

constexpr std::size_t MaxEntry = 255;
// No printable ASCII: the small font's box.
constexpr std::string_view Box = "\x7f";

std::string promptText;  // what the prompt row says, as PromptText gives it

// Draws the caret behind the entry and comes back to its place.
void DrawCaret(int x, int y) {
  OutText("_");
  MoveTo(x, y);
}

void EraseCaret(int ink, int x, int y) {
  // Works only while the graphics position is still at the caret: the same underscore in colour 0
  // blanks it.
  SetColor(0);
  OutText("_");
  SetColor(ink);
  MoveTo(x, y);
}

}  // namespace

std::uint16_t PromptRow() {
  return U16(State.LegendOffset + 22);
}
int PromptOriginX() {
  return 0;
}
int PromptOriginY() {
  // With LegendOffset 0 and cells 14 pixels high this is 21 * 14 - 1 = 293, just above row 22,
  // since rows count from 1.
  return (State.LegendOffset + 21) * State.CellHeight - 1;
}

void ClearPromptRow() {
  State.CursorColumn = 1;
  State.ScreenRow = PromptRow();
  DrawKeyString(KeysOf(State.BlankLine));
  promptText.clear();
}

void OpenPrompt() {
  // Saved before ClearPromptRow moves both to the prompt row; a second open before the close would
  // save that row instead.
  State.SavedRow = State.ScreenRow;
  State.SavedColumn = State.CursorColumn;
  ClearPromptRow();
  MoveTo(PromptOriginX(), PromptOriginY());
}

void ClosePrompt() {
  ClearPromptRow();
  DrawLegend();
  PutImage(16 * State.CellWidth, (State.LegendOffset + 21) * State.CellHeight, State.ChartImage,
           CopyPut);
  State.ScreenRow = State.SavedRow;
  State.CursorColumn = State.SavedColumn;
}

void ShowPromptText(std::string_view text) {
  ClearPromptRow();
  MoveTo(PromptOriginX(), PromptOriginY());
  // Never in the middle of a character of a name.
  std::size_t cut = std::min(text.size(), MaxEntry);
  while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  WritePrompt(text.substr(0, cut));
}

// The prompts' own texts are ASCII, but a name from the desktop may hold any UTF-8: it
// is written a character at a time, each in one place of the text, never one a byte. A
// Cyrillic letter that a glyph shows is that glyph; any other character, and a byte
// that is not UTF-8, is one box.
void WritePrompt(std::string_view text) {
  promptText += text;
  while (!text.empty()) {
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    OutText(text.substr(0, ascii));
    text.remove_prefix(ascii);
    if (text.empty()) return;
    std::string_view rest = text;
    char32_t c = TakeUtf8Character(rest);
    text = c == NotUtf8 ? text.substr(1) : rest;
    if (GlyphCode g = c == NotUtf8 ? 0 : LetterGlyph(c))
      OutGlyph(g);
    else
      OutText(Box);
  }
}

std::string_view PromptText() {
  return promptText;
}

char AskYesNo() {
  std::uint8_t answer = 'x';
  while (answer != 'N' && answer != 'Y') {
    answer = AsciiUpper(ReadKeyChar());
  }
  return static_cast<char>(answer);
}

std::string InputLine() {
  std::string entry;
  std::uint8_t last = ' ';
  const int ink = GetColor();
  int x = GetX(), y = GetY();
  DrawCaret(x, y);
  while (last != 13) {
    last = ReadKeyChar();
    if (last >= 32) {
      if (entry.size() == MaxEntry) {  // the entry is full: refused like a full line
        Beep();
        continue;
      }
      EraseCaret(ink, x, y);
      WritePrompt(std::string(1, static_cast<char>(last)));
      x = GetX();
      y = GetY();
      DrawCaret(x, y);
      entry += static_cast<char>(last);
    } else if (last == 8 && !entry.empty()) {
      std::string removed(1, entry.back());
      entry.pop_back();
      promptText.pop_back();
      SetColor(0);
      MoveRel(-TextWidth(removed), 0);
      x = GetX();
      y = GetY();
      // Blanks the removed character and the caret behind it together, starting where that
      // character began.
      OutText(removed + "_");
      MoveTo(x, y);
      SetColor(ink);
      DrawCaret(x, y);
    }
  }
  EraseCaret(ink, x, y);
  return entry;
}

std::string AskFileName() {
  ShowPromptText(FileNamePrompt);
  return InputLine();
}

void WaitAnyKey() {
  ReadKeyChar();
}
