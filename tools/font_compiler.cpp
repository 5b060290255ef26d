// Makes the glyph font file zylk3.typ from the glyph art: font_compiler ART FONT.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/glyph_art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: font_compiler ART FONT\n";
    return 2;
  }
  std::ifstream art(argv[1]);
  if (!art) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  GlyphArtFont font;
  if (auto fault = ReadGlyphArt(art, font)) {
    std::cerr << argv[1] << ":" << fault->Line << ": " << fault->Message << "\n";
    return 1;
  }

  // Written beside the target and renamed, so a failed write never leaves a short
  // font where the program would find it.
  std::filesystem::path target = argv[2];
  std::filesystem::path partial = target;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    for (int glyph = 1; glyph <= 96; ++glyph)
      out.write(reinterpret_cast<const char*>(font[glyph].data()), 15);
    out.close();
    if (!out) {
      std::cerr << partial.string() << ": cannot be written\n";
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, target, error);
  if (error) {
    std::cerr << target.string() << ": " << error.message() << "\n";
    std::filesystem::remove(partial, error);
    return 1;
  }
  return 0;
}
