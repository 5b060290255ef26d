// The program-wide variables that every part of the editor shares.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/printer/printer.h"

using KeyCode = std::uint8_t;    // a typed key; 32..126 typed, 127 only from a retrieved file
using GlyphCode = std::uint8_t;  // a glyph of the font, 1..96

constexpr std::uint16_t MaxLines = 300;
constexpr std::uint8_t LineWidth = 49;
constexpr GlyphCode CursorGlyph = 79;

// The counters are 16-bit unsigned and wrap as such; this says so where it matters.
constexpr std::uint16_t U16(int value) {
  return static_cast<std::uint16_t>(value);
}

// An array indexed First..Last, as the program numbers its tables (glyphs from 1, keys from 32).
template <typename T, int First, int Last>
struct RangeArray {
  std::array<T, static_cast<std::size_t>(Last - First + 1)> Entries{};
  T& operator[](int i) {
    assert(i >= First && i <= Last);
    return Entries[static_cast<std::size_t>(i - First)];
  }
  const T& operator[](int i) const {
    assert(i >= First && i <= Last);
    return Entries[static_cast<std::size_t>(i - First)];
  }
};

// A length byte and up to 49 key codes; position p (from 1) is Keys[p - 1].
struct LineString {
  std::uint8_t Length = 0;
  std::array<KeyCode, LineWidth> Keys{};
};

// Key codes to draw, print or store: a line's characters or a text of the program's own.
using KeyString = std::span<const KeyCode>;
inline KeyString KeysOf(const LineString& line) {
  return {line.Keys.data(), line.Length};
}
inline KeyString KeysOf(std::string_view text) {
  return {reinterpret_cast<const KeyCode*>(text.data()), text.size()};
}

// One byte a dot column, bit 7 the top dot; bytes 2..13 are the visible columns.
using GlyphRecord = std::array<std::uint8_t, 15>;

struct ProgramState {
  // Screen geometry and colours, fixed by the adapter selection.
  std::uint16_t PageLines = 16;
  std::uint16_t LegendOffset = 0;
  std::uint16_t CellWidth = 0, CellHeight = 0;
  std::int16_t GraphDriver = 0, GraphMode = 0;
  std::uint16_t GlyphColor = 0, LegendColor = 0, CursorColor = 0, StatusColor = 0;

  // The character set: font, layout tables and the glyphs' screen images.
  RangeArray<GlyphRecord, 1, 96> GlyphFont;
  RangeArray<GlyphCode, 32, 127> KeyToGlyph;
  RangeArray<KeyCode, 1, 96> GlyphToKey;
  RangeArray<ImageBuffer, 1, 96> GlyphImages;
  std::uint16_t GlyphImageSize = 0;
  ImageBuffer ChartImage;
  std::uint16_t ChartImageSize = 0;

  // The document and the cursor.
  RangeArray<LineString, 0, MaxLines> TextLines;
  LineString BlankLine;
  std::uint16_t CurrentLine = 0, LineCount = 0;
  std::uint16_t CursorColumn = 0, ScreenRow = 0;

  // What the window's title says of the document: the file it was last retrieved from
  // or saved to, and whether it changed since.
  std::string DocumentName;
  bool DocumentChanged = false;
  // The document's file as the shell named it, while the document is the one the
  // command line opened: a host path, which the DOS view would read otherwise.
  std::string DocumentHostPath;

  // The cursor's place while a prompt holds the prompt row (the edit loop's).
  std::uint16_t SavedRow = 0, SavedColumn = 0;

  // LPT1, open for the whole run.
  PrinterDevice PrinterStream;

  // The second half of an extended key read by ReadKeyChar; 0 when empty.
  std::uint8_t PendingScanCode = 0;
};

extern ProgramState State;
