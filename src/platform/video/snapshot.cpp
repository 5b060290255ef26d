/*
 * Turns a framebuffer or a packed one-bit bitmap into PNG bytes in memory, and writes the screen's
 * picture to a file. Each encoder checks its sizes first, then gives EncodePng a callback that
 * supplies the rows between the header and the end of the picture. An empty vector stands for
 * failure throughout: WriteSnapshot tests for it before it opens the path, so a failed encoding
 * leaves an existing file as it was.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/host.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// A PNG of `width` by `height` pixels whose rows `writeRows(png)` hands to png_write_row;
// none when libpng fails. What writeRows needs is made before, outside libpng's jump.
template <typename WriteRows>
std::vector<std::uint8_t> EncodePng(int width, int height, int depth, int colourType,
                                    WriteRows writeRows) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Null here means that either creation failed; the destroy call takes a null png too.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return bytes;
  }
  // An error in any libpng call below lands here, and the bytes gathered so far are dropped, so
  // callers never get part of a picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  writeRows(png);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodePicture(const Framebuffer& fb, int wide, int tall) {
  if (fb.Width() <= 0 || fb.Height() <= 0 || wide < 1 || tall < 1) return {};
  auto across = static_cast<std::size_t>(wide), down = static_cast<std::size_t>(tall);
  // One output row, three bytes a pixel: 320 pixels with `wide` 2 take 320 * 2 * 3 = 1920 bytes.
  std::vector<png_byte> row(static_cast<std::size_t>(fb.Width()) * across * 3);
  auto writeRows = [&](png_structp png) {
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
      // The same row goes out `down` times, which makes up the height declared to EncodePng.
      for (std::size_t i = 0; i < down; ++i) png_write_row(png, row.data());
    }
  };
  return EncodePng(fb.Width() * wide, fb.Height() * tall, 8, PNG_COLOR_TYPE_RGB, writeRows);
}

std::vector<std::uint8_t> EncodeBitmapPicture(std::span<const std::uint8_t> bits, int width,
                                              int height) {
  // Rounded up to whole bytes: a width of 10 gives 17 / 8 = 2, so 5 rows need at least 10 bytes in
  // `bits`.
  auto rowBytes = static_cast<std::size_t>(width + 7) / 8;
  if (width <= 0 || height <= 0 || bits.size() < rowBytes * static_cast<std::size_t>(height))
    return {};
  return EncodePng(width, height, 1, PNG_COLOR_TYPE_GRAY, [&](png_structp png) {
    for (int y = 0; y < height; ++y)
      png_write_row(png, bits.data() + static_cast<std::size_t>(y) * rowBytes);
  });
}

bool WriteSnapshot(const std::string& path) {
  std::vector<std::uint8_t> bytes = EncodePicture(Screen(), 1, 1);
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // A picture is written only when its last bytes reached the file.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands before the && so that it runs even after a short write; likewise fclose below,
  // which releases the file either way.
  written = std::fflush(file) == 0 && written;
  return std::fclose(file) == 0 && written;
}
