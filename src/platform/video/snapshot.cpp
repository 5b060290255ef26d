#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/video/framebuffer.h"
#include "platform/video/video.h"

bool WritePicture(const Framebuffer& fb, const std::string& path, int wide, int tall) {
  if (fb.Width() <= 0 || fb.Height() <= 0 || wide < 1 || tall < 1) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  auto across = static_cast<std::size_t>(wide), down = static_cast<std::size_t>(tall);
  std::vector<png_byte> row(static_cast<std::size_t>(fb.Width()) * across * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.Width() * wide),
               static_cast<png_uint_32>(fb.Height() * tall), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* pixels = fb.Pixels().data();
  for (int y = 0; y < fb.Height(); ++y) {
    png_byte* p = row.data();
    for (int x = 0; x < fb.Width(); ++x) {
      std::uint32_t rgb = PaletteRgb(fb.Colours(), *pixels++);
      for (std::size_t i = 0; i < across; ++i) {
        *p++ = static_cast<png_byte>(rgb >> 16);
        *p++ = static_cast<png_byte>(rgb >> 8);
        *p++ = static_cast<png_byte>(rgb);
      }
    }
    for (std::size_t i = 0; i < down; ++i) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A picture is written only when its last bytes reached the file.
  bool written = std::fflush(file.get()) == 0;
  return std::fclose(file.release()) == 0 && written;
}

bool WriteSnapshot(const std::string& path) {
  return WritePicture(Screen(), path, 1, 1);
}
