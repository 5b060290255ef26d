#include "charset/layout_tables.h"

#include "state/program_state.h"

namespace {

// The glyph of every key code 32..127, in key-code order. The letters go by sound or
// look in pairs, capital odd and small even; the digits and the other punctuation
// take 65..96, and DEL (127) is the cursor mark, 79.
constexpr GlyphCode LayoutGlyphs[96] = {
    77, 88, 80, 84, 86, 87, 90, 64, 82, 83, 91, 55, 75, 54, 76, 78,  // 32..47
    74, 65, 66, 67, 68, 69, 70, 71, 72, 73, 81, 63, 94, 56, 95, 96,  // 48..63
    85, 1,  3,  33, 9,  11, 39, 7,  25, 59, 13, 19, 21, 23, 17, 27,  // 64..79
    31, 49, 61, 45, 35, 43, 5,  47, 41, 37, 15, 30, 92, 52, 89, 53,  // 80..95
    58, 2,  4,  34, 10, 12, 40, 8,  26, 60, 14, 20, 22, 24, 18, 28,  // 96..111
    32, 50, 62, 46, 36, 44, 6,  48, 42, 38, 16, 29, 93, 51, 57, 79,  // 112..127
};

}  // namespace

void BuildLayoutTables() {
  for (int k = 32; k <= 127; ++k) State.KeyToGlyph[k] = LayoutGlyphs[k - 32];
  for (int k = 32; k <= 127; ++k) State.GlyphToKey[State.KeyToGlyph[k]] = static_cast<KeyCode>(k);
}
