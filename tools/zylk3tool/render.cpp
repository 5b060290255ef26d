// render DOC -o PNG [--scale N] [--square-pixels]: the whole document as the VGA screen
// shows it; render --thumbnail SIZE DOC -o PNG: its first page, small; DOC... -d DIR:
// many documents.
#include <algorithm>
#include <cmath>

#include "charset/glyph_images.h"
#include "charset/layout_tables.h"
#include "platform/graphics/graphics.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"
#include "screen/adapter.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/thumbnail.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"

namespace {

constexpr int VgaWidth = 640, VgaHeight = 200;
// The 640x200 screen fills a 4:3 monitor, so its pixel is 2.4 times as tall as it is wide.
constexpr double PixelShape = 3.0 * VgaWidth / (4.0 * VgaHeight);
// A thumbnail shows the longer of the editor's pages, however long the document.
constexpr std::uint16_t ThumbnailLines = 32;

// A pixel `scale` picture columns wide is the nearest whole number of rows tall.
int RowsPerPixel(int scale) {
  return static_cast<int>(std::lround(scale * PixelShape));
}

}  // namespace

int RunRender(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o", "--scale", "--thumbnail", "-d", "-j"},
                                     {"--square-pixels", "-r", "--force"}, true);
  int scale = NumberOption(line, "--scale", 1, 1, 16);
  int thumbnail = NumberOption(line, "--thumbnail", 0, 16, 1024);
  if (thumbnail != 0 && (!line.Value("--scale").empty() || line.Has("--square-pixels")))
    Fail(BadUsage, "a thumbnail has its own size and shape: no --scale or --square-pixels");
  int tall = line.Has("--square-pixels") ? scale : RowsPerPixel(scale);
  bool batch = IsBatch(line);
  if (!batch && line.Value("-o").empty()) Fail(BadUsage, "the PNG file to write is named with -o");
  BuildLayoutTables();
  bool ready = false;  // the font and the glyph images, made for the first document

  auto one = [&](const FileJob& job, std::string&) {
    RefuseInputAsOutput(job.Input, job.Output);
    std::vector<LineString> read = ReadDocumentInput(job.Input, job.Seen);
    if (!ready) {
      LoadToolFont();
      // The glyph images are made on a VGA screen of 16 lines, as at start-up; each
      // document is then drawn with them on a screen as tall as all of its lines (as a
      // thumbnail, as tall as a page of 32).
      UseAdapterSettings(VGA);
      State.PageLines = 16;
      Screen().Reset(VgaWidth, VgaHeight, 16);
      BuildGlyphImages();
      ready = true;
    }
    UseDocument(read);
    std::uint16_t lines = thumbnail != 0 ? ThumbnailLines : State.LineCount;
    Screen().Reset(VgaWidth, lines * State.CellHeight, 16);
    for (std::uint16_t n = 1; n <= std::min(lines, State.LineCount); ++n) {
      State.ScreenRow = n;
      State.CursorColumn = 1;
      DrawKeyString(KeysOf(State.TextLines[n]));
    }
    std::vector<std::uint8_t> picture = thumbnail != 0
                                            ? ThumbnailPicture(Screen(), PixelShape, thumbnail)
                                            : EncodePicture(Screen(), scale, tall);
    if (picture.empty()) Fail(BadInput, Shown(job.Output) + ": the picture cannot be made");
    // A file manager holds its thumbnail's file open and reads the picture back from it.
    if (thumbnail != 0 && !batch)
      WriteOutputInPlace(job.Output, picture);
    else
      job.Write(job.Output, picture);
    return 0;
  };
  if (batch) return RunBatch("render", line, ".png", {}, one);
  std::string unused;
  return one({line.Input, line.Value("-o")}, unused);
}
