#include "platform/printer/glyphless_font.h"

#include <array>
#include <string_view>

namespace {

constexpr int UnitsPerEm = 1000;
constexpr int Glyphs = 2;

class Bytes {
 public:
  Bytes& U16(unsigned v) {
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  Bytes& Zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  std::vector<std::uint8_t>& Data() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The sum of the big-endian 32-bit words, the last padded with zeros.
std::uint32_t Checksum(const std::vector<std::uint8_t>& data, std::size_t from, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j) word = word << 8 | (i + j < size ? data[from + i + j] : 0u);
    sum += word;
  }
  return sum;
}

struct Table {
  std::string_view Tag;
  std::vector<std::uint8_t> Data;
};

}  // namespace

std::vector<std::uint8_t> GlyphlessFont(int advance, int descent) {
  auto width = static_cast<unsigned>(advance);
  // Negative numbers as the font's 16 bits hold them.
  auto below = static_cast<unsigned>(-descent), above = static_cast<unsigned>(UnitsPerEm - descent);
  // In the order of their tags, as the table directory lists them. The glyphs have no
  // outlines, so 'glyf' is empty and every 'loca' offset 0.
  std::array<Table, 7> tables{{
      {"glyf", {}},
      {"head", Bytes()
                   .U32(0x00010000)  // version
                   .U32(0x00010000)  // font revision
                   .U32(0)           // checksum adjustment, set below
                   .U32(0x5F0F3CF5)  // magic
                   .U16(0x000B)      // flags: baseline at y 0, integer scaling
                   .U16(UnitsPerEm)
                   .Zeros(16)  // created, modified
                   .U16(0)
                   .U16(below)
                   .U16(width)
                   .U16(above)  // the glyphs' box
                   .U16(0)      // style
                   .U16(3)      // smallest readable size in pixels
                   .U16(2)      // direction: left to right, with neutrals
                   .U16(0)      // short 'loca' offsets
                   .U16(0)      // glyph data format
                   .Data()},
      {"hhea", Bytes()
                   .U32(0x00010000)
                   .U16(above)  // ascender
                   .U16(below)  // descender
                   .U16(0)      // line gap
                   .U16(width)  // widest advance
                   .Zeros(6)    // side bearings, extent
                   .U16(1)
                   .U16(0)
                   .U16(0)     // caret upright
                   .Zeros(10)  // reserved, metric data format
                   .U16(1)     // one advance for every glyph
                   .Data()},
      {"hmtx", Bytes().U16(width).U16(0).U16(0).Data()},
      {"loca", Bytes().Zeros(2 * (Glyphs + 1)).Data()},
      {"maxp", Bytes().U32(0x00010000).U16(Glyphs).Zeros(8).U16(2).Zeros(16).Data()},
      {"post", Bytes().U32(0x00030000).Zeros(28).Data()},  // no glyph names
  }};

  Bytes font;
  const unsigned count = tables.size();
  unsigned power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  font.U32(0x00010000).U16(count).U16(power * 16).U16(log).U16(count * 16 - power * 16);
  std::size_t offset = 12 + 16 * count;
  for (const Table& table : tables) {
    font.U16(static_cast<unsigned>(table.Tag[0]) << 8 | static_cast<unsigned>(table.Tag[1]));
    font.U16(static_cast<unsigned>(table.Tag[2]) << 8 | static_cast<unsigned>(table.Tag[3]));
    font.U32(Checksum(table.Data, 0, table.Data.size()));
    font.U32(static_cast<std::uint32_t>(offset)).U32(static_cast<std::uint32_t>(table.Data.size()));
    offset += (table.Data.size() + 3) / 4 * 4;
  }
  std::size_t head = 0;
  for (const Table& table : tables) {
    if (table.Tag == "head") head = font.Data().size();
    font.Data().insert(font.Data().end(), table.Data.begin(), table.Data.end());
    font.Zeros((4 - table.Data.size() % 4) % 4);
  }
  std::vector<std::uint8_t>& bytes = font.Data();
  std::uint32_t adjustment = 0xB1B0AFBA - Checksum(bytes, 0, bytes.size());
  for (int i = 0; i < 4; ++i)
    bytes[head + 8 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(adjustment >> (24 - 8 * i));
  return bytes;
}
