// UTF-8 text read as a document: every character as the key whose glyph shows it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/program_state.h"

// A place in a text: line and character, from 1.
struct TextPlace {
  std::size_t Line = 0, Column = 0;
};

struct TextFault {
  TextPlace Place;
  std::string Message;
};

struct TextDocument {
  std::vector<LineString> Lines;
  std::optional<TextFault> Fault;
  // Ё and ё, which the font has not, taken as Е and е: how many, and the first.
  std::size_t YoCount = 0;
  TextPlace FirstYo;
  // Characters that no glyph shows, passed over: how many, the first and its place.
  std::size_t PassedCount = 0;
  char32_t FirstPassed = 0;
  TextPlace FirstPassedPlace;
};

// How a text is read: `Wrap` breaks a line of more than 49 characters at the last space
// that leaves at most 49 before it (else such a line is a fault); `PassOver` passes over
// a character that no glyph shows (else it is a fault).
struct TextReading {
  bool Wrap = false;
  bool PassOver = false;
};

// Text to document lines; a UTF-8 byte-order mark at the start is skipped. Lines end
// at LF (a CR before it belongs to the end); every character must be one that a glyph
// shows, unless passed over; more than 300 lines is a fault, unless `split` takes each
// full 300 lines off as one part when a 301st comes. A place is the text's own: its
// line, and its character in that line.
using PartDone = std::function<void(std::span<const LineString> lines)>;
TextDocument ReadDocumentText(std::string_view text, TextReading how, const PartDone& split = {});
// The note of a document in which Ё or ё was taken as Е or е (at document.FirstYo).
std::string YoNote(const TextDocument& document);
// The note of a document whose text had characters passed over (at FirstPassedPlace).
std::string PassedNote(const TextDocument& document);
