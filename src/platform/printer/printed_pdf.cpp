#include "platform/printer/printed_pdf.h"

#include <cmath>

#include "platform/printer/glyphless_font.h"

namespace {

constexpr double PointsPerInch = 72;

// The objects every PDF has, by their numbers; the pages follow them.
enum Object { Catalog = 1, Pages, Info, Font, CidFont, Descriptor, FontProgram, Unicode, GlyphMap };

// A character's cell is 12 columns (1/10 inch) wide and 8 pins (1/9 inch) tall: the text's
// font is as large as the pins reach, its characters 0.9 of that apart, the lowest pin's
// row below the baseline as a descender. The font's dictionaries say so in its units.
constexpr int CellRows = 8;
static_assert(GlyphlessAdvance == 1000 * CharacterDots * RowsPerInch / (DotsPerInch * CellRows));
static_assert(GlyphlessDescent == 1000 / CellRows);
constexpr std::string_view FontObjects[] = {
    "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphlessFont /Encoding /Identity-H "
    "/DescendantFonts [5 0 R] /ToUnicode 8 0 R >>",
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphlessFont /CIDSystemInfo << "
    "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 6 0 R /DW 900 "
    "/CIDToGIDMap 9 0 R >>",
    "<< /Type /FontDescriptor /FontName /GlyphlessFont /Flags 5 /FontBBox [0 -125 900 875] "
    "/ItalicAngle 0 /Ascent 875 /Descent -125 /CapHeight 875 /StemV 80 /FontFile2 7 0 R >>",
};

// The preview's PDFs were drawn by cairo at first; the dots are written as the very
// numbers it wrote, so that every reader shows them as it always has, to the pixel. A
// point on the page goes to its 1/256 point grid, and through the matrix of the stroke
// with its scale taken out (1, or a hair off it where the ink was made smaller), to three
// decimals.
std::string Coordinate(double points, double unit = 1) {
  return PdfNumber(unit * (std::nearbyint(points * 256) / 256), 3);
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The map from the font's codes to the characters they stand for, in blocks of at most
// 100 as the format allows.
std::string ToUnicode(const std::vector<char32_t>& characters) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i % 100 == 0) {
      map += std::to_string(std::min<std::size_t>(100, characters.size() - i));
      map += " beginbfchar\n";
    }
    map += '<';
    map += Utf16Hex(static_cast<char32_t>(i + 1));
    map += "> <";
    map += Utf16Hex(characters[i]);
    map += ">\n";
    if (i % 100 == 99 || i + 1 == characters.size()) map += "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

PrintedPdf::PrintedPdf(Paper paper, const PdfInfo& info, PdfFile::Write write)
    : paper_(paper), file_(std::move(write)) {
  while (file_.Reserve() < GlyphMap) {
  }
  file_.Object(Catalog, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string entries = "<< ";
  if (!info.Title.empty()) entries += "/Title " + PdfTextString(info.Title) + " ";
  entries += "/Creator " + PdfTextString(info.Creator);
  entries += " /Producer " + PdfTextString(info.Creator) + " >>";
  file_.Object(Info, entries);
}

void PrintedPdf::Add(const PrintedPage& page, std::span<const PrintedCharacter> text) {
  InkPlacement place = PlaceInk(page, paper_);
  int kid = file_.Reserve(), contents = file_.Reserve();
  std::string content = Dots(page, place);
  content += Text(text, place);
  file_.Stream(contents, "", BytesOf(content));
  std::string object = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  object += PdfNumber(paper_.Width * PointsPerInch, 6);
  object += ' ';
  object += PdfNumber(paper_.Height * PointsPerInch, 6);
  object += "] /Resources << /Font << /T 4 0 R >> >> /Contents ";
  object += std::to_string(contents);
  object += " 0 R >>";
  file_.Object(kid, object);
  kids_.push_back(kid);
}

// White paper, and every dot a round pin strike: a run of dots side by side is one
// stroke with round caps from the first dot's centre to the last's.
std::string PrintedPdf::Dots(const PrintedPage& page, InkPlacement place) const {
  std::string content = "q\n1 0 0 -1 0 ";
  content += PdfNumber(paper_.Height * PointsPerInch, 6);
  content += " cm\n1 1 1 rg\n0 0 ";
  content += Coordinate(PointsPerInch * paper_.Width);
  content += ' ';
  content += Coordinate(PointsPerInch * paper_.Height);
  content += " re f\n";
  if (page.Blank()) return content + "Q\n";
  // Inches on the form to points on the sheet.
  double scale = place.Scale * PointsPerInch, left = place.Left * PointsPerInch,
         top = place.Top * PointsPerInch;
  content += "0 0 0 RG ";
  content += PdfNumber(2 * DotRadius * scale, 6);
  content += " w\n1 J\n0 j\n[] 0.0 d\n10 M q 1 0 0 1 0 0 cm\n";
  double unit = 1 / ((1 / scale) * scale);
  int runX = -2, runY = -1, lastX = -2, runs = 0;
  auto endRun = [&] {
    if (runX < 0) return;
    std::string y = Coordinate(scale * DotY(runY) + top, unit);
    content += Coordinate(scale * DotX(runX) + left, unit);
    content += ' ';
    content += y;
    content += " m ";
    content += Coordinate(scale * DotX(lastX) + left, unit);
    content += ' ';
    content += y;
    content += ++runs % 6 == 0 ? " l\n" : " l ";
  };
  EachDot(page, [&](int x, int y) {
    if (y == runY && x == lastX + 1) {
      lastX = x;
      return;
    }
    endRun();
    runX = lastX = x, runY = y;
  });
  endRun();
  return content + "S Q\nQ\n";
}

// Each run of characters side by side is one string, in the glyphless font at the size
// of the cells, drawn invisibly (text render mode 3) where the ink is.
std::string PrintedPdf::Text(std::span<const PrintedCharacter> text, InkPlacement place) {
  if (text.empty()) return "";
  double scale = place.Scale * PointsPerInch;
  double left = place.Left * PointsPerInch;
  double base = paper_.Height * PointsPerInch - place.Top * PointsPerInch;
  std::string content = "BT\n3 Tr\n/T ";
  content += PdfNumber(place.Scale * CellRows, 4);
  content += " Tf\n";
  for (std::size_t i = 0; i < text.size();) {
    const PrintedCharacter& first = text[i];
    content += "1 0 0 1 ";
    content += PdfNumber(left + scale * first.X / DotsPerInch, 3);
    content += ' ';
    content += PdfNumber(base - place.Scale * (first.Y + CellRows - 1), 3);
    content += " Tm <";
    int x = first.X;
    for (; i < text.size() && text[i].Y == first.Y && text[i].X == x; ++i, x += CharacterDots) {
      auto [cid, added] = cids_.emplace(text[i].Character, cids_.size() + 1);
      if (added) characters_.push_back(text[i].Character);
      content += Utf16Hex(static_cast<char32_t>(cid->second));
    }
    content += "> Tj\n";
  }
  return content + "ET\n";
}

bool PrintedPdf::Finish() {
  std::string pages = "<< /Type /Pages /Kids [";
  for (int kid : kids_) {
    pages += std::to_string(kid);
    pages += " 0 R ";
  }
  pages += "] /Count ";
  pages += std::to_string(kids_.size());
  pages += " >>";
  file_.Object(Pages, pages);
  for (int i = 0; i < 3; ++i) file_.Object(Font + i, FontObjects[i]);
  // Every code of the font draws its one empty glyph.
  file_.Stream(FontProgram, "/Length1 " + std::to_string(GlyphlessFont.size()), GlyphlessFont);
  file_.Stream(Unicode, "", BytesOf(ToUnicode(characters_)));
  std::vector<std::uint8_t> map(2 * (characters_.size() + 1), 0);
  for (std::size_t cid = 1; cid <= characters_.size(); ++cid) map[2 * cid + 1] = 1;
  file_.Stream(GlyphMap, "", map);
  return file_.Finish(Catalog, Info);
}
