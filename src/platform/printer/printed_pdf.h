// Printed pages as a PDF: the dots as the pins strike them, their ink placed on the sheet
// by PlaceInk, and over them, invisible, the text printed on each page, so that a PDF
// reader finds a word where it stands on the sheet, copies a line and reads it aloud.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/printer/ink_placement.h"
#include "platform/printer/pdf_file.h"

// A character of the text on a printed page, its cell's top left at column X and row Y
// of the form; the cell is a character's 12 columns wide and the 8 pins tall.
struct PrintedCharacter {
  int X = 0, Y = 0;
  char32_t Character = 0;
};

struct PdfInfo {
  std::string Title;  // none when empty
  std::string Creator;
};

class PrintedPdf {
 public:
  PrintedPdf(Paper paper, const PdfInfo& info, PdfFile::Write write);

  void Add(const PrintedPage& page, std::span<const PrintedCharacter> text);
  // The PDF ends; false when a write failed.
  bool Finish();

 private:
  std::string Dots(const PrintedPage& page, InkPlacement place) const;
  std::string Text(std::span<const PrintedCharacter> text, InkPlacement place);

  Paper paper_;
  PdfFile file_;
  std::vector<int> kids_;
  // Each character's code in the font, from 1 in the order of first use.
  std::map<char32_t, std::size_t> cids_;
  std::vector<char32_t> characters_;
};
