#include "platform/video/window_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Real pixels a column of dots at 96 dpi: a 1280x960 window on a 1920x1080 desktop,
// where a column of its own for each dot keeps the picture sharp.
constexpr int ScaleAt96Dpi = 2;

// The largest scale whose window fits in `tenths` tenths of the desktop both ways; 0 when
// none does.
long LargestScaleIn(int screenWidth, int desktopWidth, int desktopHeight, int tenths) {
  const long width = static_cast<long>(desktopWidth) * tenths / (10L * screenWidth);
  const long height = static_cast<long>(desktopHeight) * tenths * 4 / (10L * 3 * screenWidth);
  return std::min(width, height);
}

// (a * (256 - weight) + b * weight) / 256 in each of the three 8-bit colours, red with
// blue in one multiply (neither carries into the other).
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  std::uint32_t keep = 256 - weight;
  // The weights add up to 256, so a colour's sum is at most 255 * 256 = 65280 and stays in its 16
  // bits. From 0 to 255 at weight 64: 16320 >> 8 = 63.
  std::uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  std::uint32_t g = (((a & 0xFF00) * keep + (b & 0xFF00) * weight) >> 8) & 0xFF00;
  return rb | g;
}

// Two rows of pixels blended into `out`, a byte at a time as Blend does each colour
// (a byte times 256 fits 16 bits), so that the loop goes in vector registers.
void BlendRows(const std::uint32_t* top, const std::uint32_t* bottom, std::uint16_t weight,
               std::size_t width, std::uint32_t* out) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(top);
  const auto* b = reinterpret_cast<const std::uint8_t*>(bottom);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const auto keep = static_cast<std::uint16_t>(256 - weight);
  for (std::size_t i = 0; i < width * 4; ++i)
    o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * keep + b[i] * weight) >> 8);
}

}  // namespace

int FirstWindowScale(int screenWidth, int desktopWidth, int desktopHeight, double density,
                     std::optional<int> asked) {
  if (asked) {
    long whole = LargestScaleIn(screenWidth, desktopWidth, desktopHeight, 10);
    return static_cast<int>(std::max(1L, std::min<long>(*asked, whole)));
  }
  long preferred = std::lround(ScaleAt96Dpi * density);
  long roomy = LargestScaleIn(screenWidth, desktopWidth, desktopHeight, 9);
  return static_cast<int>(std::max(1L, std::min(preferred, roomy)));
}

std::vector<WindowScaling::Sample> WindowScaling::Samples(int screen, int window) {
  // Window pixel x covers the framebuffer from x * screen / window to (x + 1) * screen /
  // window, here counted in 1/window of a framebuffer pixel. Inside one framebuffer pixel
  // it is that pixel's colour; across the edge of two it mixes them by how much of it
  // lies on each side, so that only the window pixels an edge falls in are blends.
  std::vector<Sample> samples(static_cast<std::size_t>(window));
  for (int x = 0; x < window; ++x) {
    const long from = static_cast<long>(x) * screen, to = from + screen;
    const int first = static_cast<int>(from / window);
    const long edge = (first + 1L) * window;
    long weight = to > edge ? ((to - edge) * 512 + screen) / (2L * screen) : 0;
    int second = std::min(first + 1, screen - 1);
    if (weight == 0) second = first;
    samples[static_cast<std::size_t>(x)] = {first, second, static_cast<int>(weight)};
  }
  return samples;
}

void WindowScaling::Resize(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  int dw = std::min(windowWidth, windowHeight * 4 / 3),
      dh = std::min(windowHeight, windowWidth * 3 / 4);
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  picture_ = {(windowWidth - dw) / 2, (windowHeight - dh) / 2, 0, 0};
  picture_.X2 = picture_.X1 + dw - 1;
  picture_.Y2 = picture_.Y1 + dh - 1;
  columns_ = Samples(screenWidth, dw);
  rows_ = Samples(screenHeight, dh);

  tableWeights_ = {0};
  columnTables_.clear();
  for (const Sample& c : columns_) {
    int weight = c.First == c.Second ? 0 : c.Weight;
    auto table = std::find(tableWeights_.begin(), tableWeights_.end(), weight);
    if (table == tableWeights_.end()) table = tableWeights_.insert(table, weight);
    columnTables_.push_back({static_cast<std::uint16_t>(c.First),
                             static_cast<std::uint16_t>(c.Second),
                             static_cast<std::uint32_t>(table - tableWeights_.begin()) * 256});
  }
  tableColours_ = 0;
}

void WindowScaling::MakeColourTables(int colours) {
  std::uint32_t palette[16];
  for (int c = 0; c < 16; ++c) palette[c] = PaletteRgb(colours, static_cast<std::uint8_t>(c));
  colourTables_.clear();
  // This nesting sets the index that ScaledRow computes: in the second table, colour 2 towards 5
  // is at 256 + 2 * 16 + 5 = 293.
  for (int weight : tableWeights_)
    for (std::uint32_t a : palette)
      for (std::uint32_t b : palette)
        colourTables_.push_back(Blend(a, b, static_cast<std::uint32_t>(weight)));
  tableColours_ = colours;
}

// Both searches rely on First and Second never falling along a list. With 640 columns on 960, a
// change in column 1 reaches picture columns 1 to 3, since its neighbours' blends use it too.
Rect WindowScaling::WindowRectOf(const Rect& changed) const {
  if (changed.Empty() || columns_.empty()) return {};
  auto first = [](const std::vector<Sample>& s, int from) {
    return static_cast<int>(
        std::partition_point(s.begin(), s.end(), [&](const Sample& a) { return a.Second < from; }) -
        s.begin());
  };
  auto last = [](const std::vector<Sample>& s, int to) {
    return static_cast<int>(std::partition_point(s.begin(), s.end(),
                                                 [&](const Sample& a) { return a.First <= to; }) -
                            s.begin()) -
           1;
  };
  Rect r{first(columns_, changed.X1), first(rows_, changed.Y1), last(columns_, changed.X2),
         last(rows_, changed.Y2)};
  // In a window smaller than the framebuffer a changed row or column may be sampled by no window
  // pixel.
  if (r.Empty()) return {};
  return {r.X1 + picture_.X1, r.Y1 + picture_.Y1, r.X2 + picture_.X1, r.Y2 + picture_.Y1};
}

const std::uint32_t* WindowScaling::ScaledRow(const Framebuffer& fb, const Rect& area, int y) {
  for (Line& line : lines_)
    if (line.Y == y) return line.Pixels.data();
  // Rows come top down: the older of the two is not needed again.
  Line& line = lines_[0].Y < lines_[1].Y ? lines_[0] : lines_[1];
  line.Y = y;
  line.Pixels.resize(static_cast<std::size_t>(area.X2 - area.X1 + 1));
  const std::uint8_t* pixels =
      fb.Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.Width());
  // The tables count from the picture's left edge, not the window's.
  const Column* column = columnTables_.data() + (area.X1 - picture_.X1);
  const std::uint32_t* tables = colourTables_.data();
  for (std::uint32_t& out : line.Pixels) {
    out =
        tables[column->Table + (pixels[column->First] & 15u) * 16 + (pixels[column->Second] & 15u)];
    ++column;
  }
  return line.Pixels.data();
}

void WindowScaling::Draw(const Framebuffer& fb, const Rect& area, std::uint32_t* out,
                         std::size_t pitch) {
  if (tableColours_ != fb.Colours()) MakeColourTables(fb.Colours());
  // The kept rows hold for one call: the next may bring other pixels or another area.
  for (Line& line : lines_) line.Y = -1;
  const auto width = static_cast<std::size_t>(area.X2 - area.X1 + 1);
  for (int wy = area.Y1; wy <= area.Y2; ++wy, out += pitch) {
    const Sample& row = rows_[static_cast<std::size_t>(wy - picture_.Y1)];
    const std::uint32_t* top = ScaledRow(fb, area, row.First);
    // Most window rows repeat a framebuffer row: the whole-number part of the scale.
    if (row.Weight == 0 || row.First == row.Second) {
      std::copy_n(top, width, out);
      continue;
    }
    // This cannot overwrite `top`: row.Second is the larger number, and ScaledRow gives up the
    // line with the smaller one.
    const std::uint32_t* bottom = ScaledRow(fb, area, row.Second);
    BlendRows(top, bottom, static_cast<std::uint16_t>(row.Weight), width, out);
  }
}
