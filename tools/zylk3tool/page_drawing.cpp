#include "tools/zylk3tool/page_drawing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

namespace {

constexpr double PointsPerInch = 72;
constexpr double DotDiameter = 1.0 / RowsPerInch;  // in inches

// The page's dots on a surface whose units are `unitsPerInch`, in black on white.
void DrawPage(cairo_t* cairo, const PrintedPage& page, Paper paper, double unitsPerInch) {
  cairo_save(cairo);
  cairo_scale(cairo, unitsPerInch, unitsPerInch);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_rectangle(cairo, 0, 0, paper.Width, paper.Height);
  cairo_fill(cairo);
  // A stroke of a zero-length path with round caps is a round dot.
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_set_line_width(cairo, DotDiameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  for (const PrinterDot& dot : page.Dots) {
    cairo_move_to(cairo, (dot.X + 0.5) / DotsPerInch, (dot.Y + 0.5) / RowsPerInch);
    cairo_close_path(cairo);
  }
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

}  // namespace

int PaperColumns(Paper paper) {
  return static_cast<int>(paper.Width * DotsPerInch);
}

bool DrawPagesAsPdf(const PrintedPages& pages, Paper paper, const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), paper.Width * PointsPerInch,
                                                      paper.Height * PointsPerInch);
  cairo_t* cairo = cairo_create(surface);
  for (const PrintedPage& page : pages.Pages) {
    DrawPage(cairo, page, paper, PointsPerInch);
    cairo_show_page(cairo);
  }
  bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  cairo_surface_finish(surface);
  bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

bool DrawPageAsPng(const PrintedPage& page, Paper paper, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(paper.Width * PngPixelsPerInch)),
      static_cast<int>(std::lround(paper.Height * PngPixelsPerInch)));
  cairo_t* cairo = cairo_create(surface);
  DrawPage(cairo, page, paper, PngPixelsPerInch);
  bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  bool written = drawn && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}
