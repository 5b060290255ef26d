#include "tools/zylk3tool/thumbnail.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> ThumbnailPicture(const Framebuffer& screen, double pixelShape, int size) {
  double width = screen.Width(), height = screen.Height() * pixelShape;
  double shrink = size / std::max(width, height);
  int wide = std::max(1, static_cast<int>(std::lround(width * shrink)));
  int tall = std::max(1, static_cast<int>(std::lround(height * shrink)));

  // The ink as an alpha mask, one byte a screen pixel.
  cairo_surface_t* ink =
      cairo_image_surface_create(CAIRO_FORMAT_A8, screen.Width(), screen.Height());
  cairo_surface_flush(ink);
  unsigned char* mask = cairo_image_surface_get_data(ink);
  int stride = cairo_image_surface_get_stride(ink);
  for (int y = 0; mask && y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) mask[y * stride + x] = screen.At(x, y) != 0 ? 0xFF : 0;
  cairo_surface_mark_dirty(ink);

  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, wide, tall);
  cairo_t* cairo = cairo_create(page);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  cairo_scale(cairo, static_cast<double>(wide) / screen.Width(),
              static_cast<double>(tall) / screen.Height());
  // The good filter averages all the pixels that shrink into one, so thin strokes turn
  // grey instead of vanishing.
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(ink);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_mask(cairo, pattern);
  cairo_pattern_destroy(pattern);
  // The page's edge, one picture pixel of grey all round, so that a blank or short page
  // shows as paper on a file manager's white background.
  cairo_identity_matrix(cairo);
  cairo_set_source_rgb(cairo, PageEdgeGrey / 255.0, PageEdgeGrey / 255.0, PageEdgeGrey / 255.0);
  cairo_set_line_width(cairo, 1);
  cairo_rectangle(cairo, 0.5, 0.5, wide - 1, tall - 1);
  cairo_stroke(cairo);

  std::vector<std::uint8_t> png;
  bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS &&
               cairo_surface_write_to_png_stream(
                   page,
                   [](void* closure, const unsigned char* bytes, unsigned int length) {
                     auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
                     out->insert(out->end(), bytes, bytes + length);
                     return CAIRO_STATUS_SUCCESS;
                   },
                   &png) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  cairo_surface_destroy(page);
  cairo_surface_destroy(ink);
  if (!drawn) png.clear();
  return png;
}
