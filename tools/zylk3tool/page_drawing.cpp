/*
 * Turns the set bits of a page into round dots on paper, either as pixels cleared by hand in a
 * one-bit picture or as cairo strokes in a PDF. Both take the dots from EachDot and their place
 * and scale from PlaceInk, so a page has the same layout in either. A PDF needs one Add a page and
 * then Finish, whose result also covers the writes made during earlier calls.
 */
#include "tools/zylk3tool/page_drawing.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

#include "platform/video/video.h"

namespace {

constexpr double PointsPerInch = 72;

// Calls dot(x, y) for every dot of the page, row by row.
template <typename F>
void EachDot(const PrintedPage& page, F dot) {
  // The high bit of a byte is its leftmost dot: byte 2 with 0x40 set gives x = 17.
  for (int y = page.InkTop(); y < page.InkBottom(); ++y) {
    std::span<const std::uint8_t> row = page.Row(y);
    for (std::size_t i = static_cast<std::size_t>(page.InkLeft() / 8); i < row.size(); ++i) {
      if (row[i] == 0) continue;
      for (int bit = 0; bit < 8; ++bit)
        if (row[i] & (0x80 >> bit)) dot(static_cast<int>(i) * 8 + bit, y);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> PageAsPng(const PrintedPage& page, Paper paper) {
  int width = static_cast<int>(std::lround(paper.Width * PngPixelsPerInch));
  int height = static_cast<int>(std::lround(paper.Height * PngPixelsPerInch));
  // One bit a pixel, as the PNG holds it: 1 the paper, 0 the ink.
  auto rowBytes = static_cast<std::size_t>(width + 7) / 8;
  std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(height), 0xFF);
  InkPlacement place = PlaceInk(page, paper);
  double radius = place.Scale * DotRadius * PngPixelsPerInch, r2 = radius * radius;
  EachDot(page, [&](int x, int y) {
    double cx = (place.Left + place.Scale * DotX(x)) * PngPixelsPerInch;
    double cy = (place.Top + place.Scale * DotY(y)) * PngPixelsPerInch;
    // Every pixel whose centre the dot covers.
    int x0 = std::max(0, static_cast<int>(std::ceil(cx - radius - 0.5)));
    // Pixel centres lie at px + 0.5, hence the 0.5: with cx = 1.5 and radius 2.5, x0 is -1 clamped
    // to 0, and x1 is 3. The clamps keep dots past the paper's edge from writing outside `bits`.
    int x1 = std::min(width - 1, static_cast<int>(std::floor(cx + radius - 0.5)));
    int y0 = std::max(0, static_cast<int>(std::ceil(cy - radius - 0.5)));
    int y1 = std::min(height - 1, static_cast<int>(std::floor(cy + radius - 0.5)));
    for (int py = y0; py <= y1; ++py) {
      double dy = py + 0.5 - cy;
      std::uint8_t* row = bits.data() + static_cast<std::size_t>(py) * rowBytes;
      for (int px = x0; px <= x1; ++px) {
        double dx = px + 0.5 - cx;
        if (dx * dx + dy * dy <= r2) row[px >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (px & 7)));
      }
    }
  });
  return EncodeBitmapPicture(bits, width, height);
}

// cairo keeps `this` as the closure, so the object must stay at its address. write_ and written_
// are declared before surface_, so they are ready before cairo can call back.
PdfPages::PdfPages(Paper paper, Write write)
    : paper_(paper),
      write_(std::move(write)),
      surface_(cairo_pdf_surface_create_for_stream(
          [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* pdf = static_cast<PdfPages*>(closure);
            // Once a write fails, write_ is not called again.
            pdf->written_ = pdf->written_ && pdf->write_(std::span(bytes, length));
            return pdf->written_ ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
          },
          this, paper.Width * PointsPerInch, paper.Height * PointsPerInch)),
      cairo_(cairo_create(surface_)) {}

PdfPages::~PdfPages() {
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
}

void PdfPages::Add(const PrintedPage& page) {
  InkPlacement place = PlaceInk(page, paper_);
  cairo_save(cairo_);
  cairo_scale(cairo_, PointsPerInch, PointsPerInch);
  cairo_set_source_rgb(cairo_, 1, 1, 1);
  cairo_rectangle(cairo_, 0, 0, paper_.Width, paper_.Height);
  cairo_fill(cairo_);
  cairo_translate(cairo_, place.Left, place.Top);
  cairo_scale(cairo_, place.Scale, place.Scale);
  // A stroke of a zero-length path with round caps is a round dot.
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  cairo_set_line_width(cairo_, 2 * DotRadius);
  cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
  // A run of dots side by side is one stroke from the first dot's centre to the last's.
  int runX = -2, runY = -1, lastX = -2;
  // Dots 4, 5, 6 and 9 of a row become a stroke from 4 to 6 and a dot at 9. A negative runX means
  // no run has begun, as on a blank page.
  auto endRun = [&] {
    if (runX < 0) return;
    cairo_move_to(cairo_, DotX(runX), DotY(runY));
    cairo_line_to(cairo_, DotX(lastX), DotY(runY));
  };
  EachDot(page, [&](int x, int y) {
    if (y == runY && x == lastX + 1) {
      lastX = x;
      return;
    }
    endRun();
    runX = lastX = x, runY = y;
  });
  // The last run has no later dot to end it.
  endRun();
  cairo_stroke(cairo_);
  cairo_restore(cairo_);
  cairo_show_page(cairo_);
}

bool PdfPages::Finish() {
  bool drawn = cairo_status(cairo_) == CAIRO_STATUS_SUCCESS;
  // Finishing sends the rest of the PDF through write_, so written_ is final only after this call.
  cairo_surface_finish(surface_);
  return drawn && written_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}
