/*
 * Writes the screen to a PNG file through libpng, one 8-bit RGB row at a time. Each colour number
 * passes through PaletteRgb into a row buffer that is used again for the next line.
 */
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/video.h"

bool WriteSnapshot(const std::string& path) {
  const Framebuffer& fb = Screen();
  if (fb.Width() <= 0 || fb.Height() <= 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // `info` is null when either structure could not be made, so this one test covers both.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before setjmp: libpng's jump on an error would skip the destructor of a vector made
  // after it.
  std::vector<png_byte> row(static_cast<std::size_t>(fb.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.Width()),
               static_cast<png_uint_32>(fb.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* pixels = fb.Pixels().data();
  for (int y = 0; y < fb.Height(); ++y) {
    for (int x = 0; x < fb.Width(); ++x) {
      std::uint32_t rgb = PaletteRgb(fb.Colours(), *pixels++);
      png_byte* p = &row[static_cast<std::size_t>(x) * 3];
      // The casts keep the low byte: 0xAA5500 gives AA, 55, 00.
      p[0] = static_cast<png_byte>(rgb >> 16);
      p[1] = static_cast<png_byte>(rgb >> 8);
      p[2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // stdio may still hold the last bytes, so the flush decides the result.
  return std::fflush(file.get()) == 0;
}
