#include "platform/printer/glyphless_font.h"

#include <array>
#include <string_view>

namespace {

constexpr unsigned UnitsPerEm = 1000, Glyphs = 2;
constexpr unsigned Advance = GlyphlessAdvance, Above = UnitsPerEm - GlyphlessDescent;
// Negative numbers as the font's 16 bits hold them.
constexpr unsigned Below = 0x10000 - GlyphlessDescent;

// The tables in the order of their tags, as the directory lists them, with their sizes.
// The glyphs have no outlines, so 'glyf' is empty and every 'loca' offset 0.
struct Table {
  std::string_view Tag;
  unsigned Size;
};
constexpr Table Tables[] = {{"glyf", 0}, {"head", 54}, {"hhea", 36}, {"hmtx", 6},
                            {"loca", 6}, {"maxp", 32}, {"post", 32}};
constexpr unsigned Count = std::size(Tables);
constexpr unsigned Padded(unsigned size) {
  return (size + 3) / 4 * 4;
}
constexpr unsigned FileSize() {
  unsigned size = 12 + 16 * Count;
  for (const Table& table : Tables) size += Padded(table.Size);
  return size;
}

class FontFile {
 public:
  constexpr void At(unsigned offset) { at_ = offset; }
  constexpr FontFile& U16(unsigned v) {
    bytes_[at_++] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
    bytes_[at_++] = static_cast<std::uint8_t>(v & 0xFF);
    return *this;
  }
  constexpr FontFile& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  constexpr FontFile& Zeros(unsigned n) {
    at_ += n;  // the bytes are zero already
    return *this;
  }
  // The sum of the big-endian 32-bit words from `offset`, the last padded with zeros.
  constexpr std::uint32_t Checksum(unsigned offset, unsigned size) const {
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < Padded(size); i += 4)
      sum += static_cast<std::uint32_t>(bytes_[offset + i] << 24 | bytes_[offset + i + 1] << 16 |
                                        bytes_[offset + i + 2] << 8 | bytes_[offset + i + 3]);
    return sum;
  }
  constexpr const std::array<std::uint8_t, FileSize()>& Bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, FileSize()> bytes_{};
  unsigned at_ = 0;
};

constexpr std::array<std::uint8_t, FileSize()> Made() {
  FontFile font;
  unsigned offsets[Count]{}, head = 0;
  for (unsigned i = 0, offset = 12 + 16 * Count; i < Count; offset += Padded(Tables[i++].Size))
    offsets[i] = offset;
  for (unsigned i = 0; i < Count; ++i) {
    font.At(offsets[i]);
    std::string_view tag = Tables[i].Tag;
    if (tag == "head") {
      head = offsets[i];
      font.U32(0x00010000)  // version
          .U32(0x00010000)  // font revision
          .U32(0)           // checksum adjustment, set below
          .U32(0x5F0F3CF5)  // magic
          .U16(0x000B)      // flags: baseline at y 0, integer scaling
          .U16(UnitsPerEm)
          .Zeros(16)  // created, modified
          .U16(0)
          .U16(Below)
          .U16(Advance)
          .U16(Above)  // the glyphs' box
          .U16(0)      // style
          .U16(3)      // smallest readable size in pixels
          .U16(2)      // direction: left to right, with neutrals
          .U16(0)      // short 'loca' offsets
          .U16(0);     // glyph data format
    } else if (tag == "hhea") {
      font.U32(0x00010000)
          .U16(Above)
          .U16(Below)
          .U16(0)        // ascender, descender, line gap
          .U16(Advance)  // widest advance
          .Zeros(6)      // side bearings, extent
          .U16(1)
          .U16(0)
          .U16(0)     // caret upright
          .Zeros(10)  // reserved, metric data format
          .U16(1);    // one advance for every glyph
    } else if (tag == "hmtx") {
      font.U16(Advance).U16(0).U16(0);
    } else if (tag == "maxp") {
      font.U32(0x00010000).U16(Glyphs).Zeros(8).U16(2);  // points, contours: none; zones
    } else if (tag == "post") {
      font.U32(0x00030000);  // no glyph names
    }
  }
  font.At(0);
  font.U32(0x00010000).U16(Count).U16(64).U16(2).U16(Count * 16 - 64);  // 4 <= 7 < 8 tables
  for (unsigned i = 0; i < Count; ++i) {
    std::string_view tag = Tables[i].Tag;
    font.U16(static_cast<unsigned>(tag[0]) << 8 | static_cast<unsigned>(tag[1]));
    font.U16(static_cast<unsigned>(tag[2]) << 8 | static_cast<unsigned>(tag[3]));
    font.U32(font.Checksum(offsets[i], Tables[i].Size)).U32(offsets[i]).U32(Tables[i].Size);
  }
  font.At(head + 8);
  font.U32(0xB1B0AFBA - font.Checksum(0, FileSize()));
  return font.Bytes();
}

constexpr std::array<std::uint8_t, FileSize()> Font = Made();

}  // namespace

const std::span<const std::uint8_t> GlyphlessFont = Font;
