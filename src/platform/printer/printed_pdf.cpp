#include "platform/printer/printed_pdf.h"

#include <cmath>

#include "platform/printer/glyphless_font.h"

namespace {

constexpr double PointsPerInch = 72;
constexpr int CellRows = 8;  // the pins
// A character's cell is 12 columns (1/10 inch) wide and 8 pins (1/9 inch) tall: the
// text's font is as large as the pins reach, its characters 0.9 of that apart, the
// lowest pin's row below the baseline as a descender.
constexpr int CharacterAdvance = 1000 * CharacterDots * RowsPerInch / (DotsPerInch * CellRows);
constexpr int Descent = 1000 / CellRows;
constexpr std::string_view FontName = "/GlyphlessFont";

// The preview's PDFs were drawn by cairo at first; the dots are written as the very
// numbers it wrote, so that every reader shows them as it always has, to the pixel. A
// point on the page goes to its 1/256 point grid, and through the matrix of the stroke
// with its scale taken out (1, or a hair off it where the ink was made smaller), to three
// decimals.
std::string Coordinate(double points, double unit = 1) {
  return PdfNumber(unit * (std::nearbyint(points * 256) / 256), 3);
}

std::string Ref(int object) {
  return std::to_string(object) + " 0 R";
}

std::vector<std::uint8_t> BytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The map from the font's codes to the characters they stand for, in blocks of at most
// 100 as the format allows.
std::string ToUnicode(const std::map<char32_t, int>& cids) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<int, char32_t>> codes;
  for (auto [c, cid] : cids) codes.emplace_back(cid, c);
  for (std::size_t i = 0; i < codes.size(); i += 100) {
    std::size_t n = std::min<std::size_t>(100, codes.size() - i);
    map += std::to_string(n) + " beginbfchar\n";
    for (std::size_t j = i; j < i + n; ++j)
      map += "<" + Utf16Hex(static_cast<char32_t>(codes[j].first)) + "> <" +
             Utf16Hex(codes[j].second) + ">\n";
    map += "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

PrintedPdf::PrintedPdf(Paper paper, const PdfInfo& info, PdfFile::Write write)
    : paper_(paper), file_(std::move(write)) {
  catalog_ = file_.Reserve();
  pages_ = file_.Reserve();
  info_ = file_.Reserve();
  font_ = file_.Reserve();
  file_.Object(catalog_, "<< /Type /Catalog /Pages " + Ref(pages_) + " >>");
  std::string entries =
      "/Creator " + PdfTextString(info.Creator) + " /Producer " + PdfTextString(info.Creator);
  if (!info.Title.empty()) entries = "/Title " + PdfTextString(info.Title) + " " + entries;
  file_.Object(info_, "<< " + entries + " >>");
}

void PrintedPdf::Add(const PrintedPage& page, std::span<const PrintedCharacter> text) {
  InkPlacement place = PlaceInk(page, paper_);
  int kid = file_.Reserve(), contents = file_.Reserve();
  file_.Stream(contents, "", BytesOf(Dots(page, place) + Text(text, place)));
  file_.Object(kid, "<< /Type /Page /Parent " + Ref(pages_) + " /MediaBox [0 0 " +
                        PdfNumber(paper_.Width * PointsPerInch, 6) + " " +
                        PdfNumber(paper_.Height * PointsPerInch, 6) +
                        "] /Resources << /Font << /T " + Ref(font_) + " >> >> /Contents " +
                        Ref(contents) + " >>");
  kids_.push_back(kid);
}

// White paper, and every dot a round pin strike: a run of dots side by side is one
// stroke with round caps from the first dot's centre to the last's.
std::string PrintedPdf::Dots(const PrintedPage& page, InkPlacement place) const {
  double height = paper_.Height * PointsPerInch;
  std::string content = "q\n1 0 0 -1 0 " + PdfNumber(height, 6) + " cm\n1 1 1 rg\n0 0 " +
                        Coordinate(PointsPerInch * paper_.Width) + " " +
                        Coordinate(PointsPerInch * paper_.Height) + " re f\n";
  if (page.Blank()) return content + "Q\n";
  // Inches on the form to points on the sheet.
  double scale = place.Scale * PointsPerInch, left = place.Left * PointsPerInch,
         top = place.Top * PointsPerInch;
  content += "0 0 0 RG " + PdfNumber(2 * DotRadius * scale, 6) +
             " w\n1 J\n0 j\n[] 0.0 d\n10 M q 1 0 0 1 0 0 cm\n";
  double unit = 1 / ((1 / scale) * scale);
  int runX = -2, runY = -1, lastX = -2, runs = 0;
  auto endRun = [&] {
    if (runX < 0) return;
    std::string y = Coordinate(scale * DotY(runY) + top, unit);
    content += Coordinate(scale * DotX(runX) + left, unit) + " " + y + " m " +
               Coordinate(scale * DotX(lastX) + left, unit) + " " + y + " l";
    content += ++runs % 6 == 0 ? "\n" : " ";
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
  double size = place.Scale * CellRows;
  std::string content = "BT\n3 Tr\n/T " + PdfNumber(size, 4) + " Tf\n";
  for (std::size_t i = 0; i < text.size();) {
    const PrintedCharacter& first = text[i];
    content += "1 0 0 1 " + PdfNumber(left + scale * first.X / DotsPerInch, 3) + " " +
               PdfNumber(base - place.Scale * (first.Y + CellRows - 1), 3) + " Tm <";
    int x = first.X;
    for (; i < text.size() && text[i].Y == first.Y && text[i].X == x; ++i, x += CharacterDots) {
      auto [cid, unused] = cids_.emplace(text[i].Character, static_cast<int>(cids_.size()) + 1);
      content += Utf16Hex(static_cast<char32_t>(cid->second));
    }
    content += "> Tj\n";
  }
  return content + "ET\n";
}

bool PrintedPdf::Finish() {
  std::string kids;
  for (int kid : kids_) kids += (kids.empty() ? "" : " ") + Ref(kid);
  file_.Object(pages_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                           std::to_string(kids_.size()) + " >>");
  // Every code of the font draws its one empty glyph.
  int cidFont = file_.Reserve(), descriptor = file_.Reserve(), program = file_.Reserve(),
      unicode = file_.Reserve(), glyphs = file_.Reserve();
  std::string advance = std::to_string(CharacterAdvance), below = std::to_string(Descent),
              above = std::to_string(1000 - Descent);
  file_.Object(font_, "<< /Type /Font /Subtype /Type0 /BaseFont " + std::string(FontName) +
                          " /Encoding /Identity-H /DescendantFonts [" + Ref(cidFont) +
                          "] /ToUnicode " + Ref(unicode) + " >>");
  file_.Object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + std::string(FontName) +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            Ref(descriptor) + " /DW " + advance + " /CIDToGIDMap " + Ref(glyphs) +
                            " >>");
  file_.Object(descriptor, "<< /Type /FontDescriptor /FontName " + std::string(FontName) +
                               " /Flags 5 /FontBBox [0 -" + below + " " + advance + " " + above +
                               "] /ItalicAngle 0 /Ascent " + above + " /Descent -" + below +
                               " /CapHeight " + above + " /StemV 80 /FontFile2 " + Ref(program) +
                               " >>");
  std::vector<std::uint8_t> font = GlyphlessFont(CharacterAdvance, Descent);
  file_.Stream(program, "/Length1 " + std::to_string(font.size()), font);
  file_.Stream(unicode, "", BytesOf(ToUnicode(cids_)));
  std::vector<std::uint8_t> map(2 * (cids_.size() + 1), 0);
  for (std::size_t cid = 1; cid <= cids_.size(); ++cid) map[2 * cid + 1] = 1;
  file_.Stream(glyphs, "", map);
  return file_.Finish(catalog_, info_);
}
