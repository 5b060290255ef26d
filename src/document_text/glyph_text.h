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
};

// Text to document lines; a UTF-8 byte-order mark at the start is skipped. Lines end
// at LF (a CR before it belongs to the end); every character must be one that a glyph
// shows. A line of more than 49 characters is a fault unless `wrap`, which breaks it
// at the last space that leaves at most 49 before it; more than 300 lines is a fault,
// unless `split` takes each full 300 lines off as one part when a 301st comes.
using PartDone = std::function<void(std::span<const LineString> lines)>;
TextDocument ReadDocumentText(std::string_view text, bool wrap, const PartDone& split = {});
// The note of a document in which Ё or ё was taken as Е or е (at document.FirstYo).
std::string YoNote(const TextDocument& document);
