// The glyph font file "zylk3.typ": 96 records of 15 bytes, found beside the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/program_state.h"

constexpr std::string_view FontFile = "zylk3.typ";

using GlyphFontRecords = RangeArray<GlyphRecord, 1, 96>;
constexpr std::size_t GlyphFontBytes = 96 * sizeof(GlyphRecord);

// Fills `font` from the file's bytes, record g becoming glyph g; bytes past the 96th
// record are ignored. Gives 0, or the glyph whose record the bytes do not complete.
int ReadGlyphRecords(std::span<const std::uint8_t> bytes, GlyphFontRecords& font);

// The directory in which the search along PATH finds the program, absolute and ending
// in a backslash: as found, which is the one opened, and in upper case, which is the
// one shown. Where the program found is a link and the font is not beside it, the
// directory of the file the link leads to. Both empty when the program is not found.
struct FontDirectory {
  std::string Opened;
  std::string Shown;
};
FontDirectory FontDirectoryOf(std::string_view program);

// What reading a font file came to: all zero when `font` holds its 96 records.
struct FontFileRead {
  int OpenError = 0;      // the DOS error of the open; nothing was read
  int Error = 0;          // the DOS error of a read, or of the close
  bool Closing = false;   // whether Error is the close's
  int ShortGlyph = 0;     // the first glyph whose record the file does not complete
  std::size_t Bytes = 0;  // how many of the 1440 bytes it has
};
// Reads the 96 records of the font file `name` (read only: an installed font is
// normally read-only to its users) into `font`; bytes past them are not read.
FontFileRead ReadGlyphFontFile(const std::string& name, GlyphFontRecords& font);

// Finds the font file (asking for its directory when the program cannot find
// itself) and loads GlyphFont, or ends the run.
void LoadGlyphFont();
