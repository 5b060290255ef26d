// preview of the built zylk3tool: what a 9-pin printer puts on the sheet, as PNG pages
// and as a PDF.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "charset/layout_tables.h"
#include "output/printing.h"
#include "platform/graphics/fonts.h"
#include "support/program_start.h"
#include "tool/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(ToolPreview, StopsAtItsPageLimit) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/feeds.prn", std::string(100000, '\f'));
  RunResult run =
      Tool({"preview", "feeds.prn", "-o", "p.png", "--max-pages=3", "--paper", "letter"}, dir);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: feeds.prn: warning: stopped after 3 pages, the limit; the rest of the "
            "stream was passed over (--max-pages N allows more)\n");
  EXPECT_TRUE(fs::exists(dir + "/p-3.png"));
  EXPECT_FALSE(fs::exists(dir + "/p-4.png"));
  // The default is a thousand.
  run = Tool({"preview", "feeds.prn", "-o", "p.pdf", "--paper", "letter"}, dir);
  EXPECT_NE(run.Stderr.find("stopped after 1000 pages"), std::string::npos) << run.Stderr;
  EXPECT_NE(ReadFile(dir + "/p.pdf").find("/Count 1000"), std::string::npos);
}

// 5 mm at 360 pixels an inch.
constexpr int MarginPixels = 71;
// The printed document's margin in printer dots: a space of the draft font is 12 wide.
constexpr int DocumentMarginDots = static_cast<int>(DocumentMargin) * 12;

// A preview page: ink that lies on the form's top edge moves down by whole rows until
// its top row is row 15 of the sheet, 5.3 mm down (5 mm is 14.2 rows of 1/72 inch).
struct Sheet {
  Picture Page;
  int Shift;  // rows
};
Sheet SheetOf(const std::string& png, int inkTop) {
  return {ReadPng(png), 15 - inkTop};
}

// The top pin that any of the glyphs fires.
int TopPin(const GlyphFontRecords& font, const std::vector<int>& glyphs) {
  int top = 8;
  for (int g : glyphs)
    for (int c = 2; c <= 13; ++c)
      for (int pin = 0; pin < top; ++pin)
        if ((font[g][static_cast<std::size_t>(c)] << pin) & 0x80) top = pin;
  return top;
}

// The pixel of printer dot (x, y) in a preview PNG: 360 pixels an inch.
bool Inked(const Sheet& sheet, int x, int y) {
  std::uint32_t pixel = sheet.Page.At(3 * x + 1, 5 * (y + sheet.Shift) + 2);
  EXPECT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << x << "," << y;
  return pixel == 0;
}

// The inked pixels closer than 5 mm to an edge of the sheet.
int InkInMargins(const Picture& page, int margin = MarginPixels) {
  int inked = 0;
  for (int y = 0; y < page.Height; ++y)
    for (int x = 0; x < page.Width; ++x)
      if ((x < margin || y < margin || x >= page.Width - margin || y >= page.Height - margin) &&
          page.At(x, y) != 0xFFFFFF)
        ++inked;
  return inked;
}

// How many of the glyph's 96 dots differ from the page at the head position (x, y).
int GlyphMisses(const Sheet& page, const GlyphRecord& record, int x, int y) {
  int misses = 0;
  for (int c = 0; c < 12; ++c)
    for (int pin = 0; pin < 8; ++pin)
      if (Inked(page, x + c, y + pin) !=
          (((record[static_cast<std::size_t>(c + 2)] << pin) & 0x80) != 0))
        ++misses;
  return misses;
}

TEST(ToolPreview, PlacesEveryDotWhereThePrintedStreamSays) {
  std::string dir = ScratchDir();
  auto lines = SixtyOneLines();
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  ASSERT_EQ(Tool({"print", dir + "/doc.zy", "-o", dir + "/doc.prn"}).ExitCode, 0);
  RunResult run = Tool({"preview", dir + "/doc.prn", "-o", dir + "/page.png", "--paper", "letter"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "") << "the editor's stream holds nothing the preview skips";
  EXPECT_FALSE(fs::exists(dir + "/page-3.png"));

  GlyphFontRecords font = BuiltFont();
  // Lines 1 to 60 and the six empty lines fill the first 11-inch page; line 61 starts
  // the second at its top.
  for (int p = 1; p <= 2; ++p) {
    const auto& first = lines[p == 1 ? 0 : 60];
    Sheet page = SheetOf(dir + "/page-" + std::to_string(p) + ".png", TopPin(font, first));
    ASSERT_EQ(page.Page.Width, 3060);
    ASSERT_EQ(page.Page.Height, 3960);
    for (int n : p == 1 ? std::vector<int>{1, 2, 30, 60} : std::vector<int>{61}) {
      int printed = n - 1 + GapLines * ((n - 1) / LinesBetweenGaps);  // the gaps' empty lines
      int y = printed % (LinesBetweenGaps + GapLines) * 12;
      const auto& line = lines[static_cast<std::size_t>(n - 1)];
      for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(
            GlyphMisses(page, font[line[i]], DocumentMarginDots + static_cast<int>(i) * 12, y), 0)
            << "line " << n << " column " << i + 1;
      EXPECT_FALSE(Inked(page, DocumentMarginDots - 1, y + 7)) << "the margin is blank";
    }
    EXPECT_EQ(InkInMargins(page.Page), 0);
  }

  ASSERT_EQ(Tool({"preview", dir + "/doc.prn", "-o", dir + "/doc.pdf", "--paper", "a4"}).ExitCode,
            0);
  std::string pdf = ReadFile(dir + "/doc.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_NE(pdf.find("595.27"), std::string::npos) << "A4 is 595.28 points wide";
}

TEST(ToolPreview, PrintsTheKeyboardChartOfF9) {
  StartProgram({.LayoutTables = true});
  State.GlyphFont = BuiltFont();
  std::vector<std::uint8_t> chart;
  State.PrinterStream = PrinterDevice(chart);
  PrintKeyboardChart();
  std::string dir = ScratchDir();
  WriteFile(dir + "/chart.prn", std::string(chart.begin(), chart.end()));
  RunResult run = Tool({"preview", dir + "/chart.prn", "-o", dir + "/chart.png", "--paper", "a4"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  Sheet page = SheetOf(dir + "/chart-1.png", 0);
  ASSERT_EQ(page.Page.Width, 2976);  // 210 mm at 360 pixels an inch
  // The title in the draft font from the 16th character on, its "C" first.
  const BitmapRows& c = BitmapGlyph('C');
  for (int row = 0; row < 8; ++row)
    for (int dot = 0; dot < 8; ++dot)
      EXPECT_EQ(Inked(page, 15 * 12 + 2 + dot, row),
                (c[static_cast<std::size_t>(row)] << dot & 0x80) != 0);
  // Chart row 3 (line 3): the margin's spaces, two spaces' glyphs, then "~" and "!".
  const int margin = static_cast<int>(ChartMargin);
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['~']], (margin + 2) * 12, 24), 0);
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['!']], (margin + 4) * 12, 24), 0);
  // The last chart row, line 13, ends in the backslash's glyph in its 29th column.
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['\\']], (margin + 28) * 12, 12 * 12),
            0);
}

TEST(ToolPreview, WarnsOnceOfWhatItSkips) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/job.txt", "\x1b@Hello\x07\r\n\x1b\x45World\f");
  RunResult run = Tool({"preview", dir + "/job.txt", "-o", dir + "/job.png", "--paper", "letter"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: " + dir +
                "/job.txt: warning: 3 printer codes that the preview does not know were skipped\n");
  EXPECT_TRUE(fs::exists(dir + "/job-1.png"));
  EXPECT_FALSE(fs::exists(dir + "/job-2.png"));
}

TEST(ToolPreview, MovesInkOffTheEdgesAndScalesOnlyWhatCannotFit) {
  std::string dir = ScratchDir();
  auto image = [](int columns, char pins) {
    return "\x1bL"s + static_cast<char>(columns & 0xFF) + static_cast<char>(columns >> 8) +
           std::string(static_cast<std::size_t>(columns), pins);
  };
  // A dot at the very left of the top line and one low on the form; on the next sheet a
  // dot on the foot row: moved in by whole dots, at their size. Then ink as wide and
  // tall as the whole form: scaled down.
  WriteFile(dir + "/edges.prn", image(1, '\x80') + std::string(62, '\n') + image(1, '\x01') + "\f" +
                                    std::string(65, '\n') + image(1, '\x01'));
  WriteFile(dir + "/wide.prn", image(1020, '\x80') + std::string(65, '\n') + image(1020, '\x01'));
  RunResult moved = Tool({"preview", "edges.prn", "-o", "edges.png", "--paper", "letter"}, dir);
  ASSERT_EQ(moved.ExitCode, 0);
  EXPECT_EQ(moved.Stderr, "") << "ink only moved is not told";
  // Scaled ink is told once for the whole stream (here its two pages).
  WriteFile(dir + "/wide.prn", ReadFile(dir + "/wide.prn") + "\f" + ReadFile(dir + "/wide.prn"));
  RunResult scaled = Tool({"preview", "wide.prn", "-o", "wide.png", "--paper", "letter"}, dir);
  ASSERT_EQ(scaled.ExitCode, 0);
  EXPECT_EQ(scaled.Stderr,
            "zylk3tool: wide.prn: warning: the ink of 2 of 2 pages is larger than what the sheet "
            "prints (5 mm in from its edges) and was made smaller to fit\n");

  // 5 mm is 23.6 columns and 14.2 rows: a dot on the left edge lands on column 24, one
  // on the top row 15 rows down; the foot row 787 moves up 11 rows, to 5.1 mm from the
  // bottom. A dot's middle pixel is at (3x + 1, 5y + 2).
  auto black = [](const Picture& page, int x, int y) { return page.At(x, y) == 0; };
  Picture edges = ReadPng(dir + "/edges-1.png");
  EXPECT_EQ(InkInMargins(edges), 0);
  EXPECT_TRUE(black(edges, 3 * 24 + 1, 5 * 15 + 2));
  EXPECT_FALSE(black(edges, 3 * 23 + 1, 5 * 15 + 2));
  EXPECT_TRUE(black(edges, 3 * 24 + 1, 5 * (62 * 12 + 7 + 15) + 2)) << "the same move";
  Picture foot = ReadPng(dir + "/edges-2.png");
  EXPECT_EQ(InkInMargins(foot), 0);
  EXPECT_TRUE(black(foot, 3 * 24 + 1, 5 * (787 - 11) + 2));
  EXPECT_FALSE(black(foot, 3 * 24 + 1, 5 * (787 - 10) + 2));

  Picture wide = ReadPng(dir + "/wide-1.png");
  EXPECT_EQ(InkInMargins(wide), 0);
  // Scaled to the 7.7 inches of width left: the ink runs from margin to margin.
  int row = -1;
  for (int y = 0; y < wide.Height && row < 0; ++y)
    if (black(wide, wide.Width / 2, y)) row = y;
  ASSERT_GT(row, 0);
  EXPECT_TRUE(black(wide, MarginPixels + 2, row + 1));
  EXPECT_TRUE(black(wide, wide.Width - MarginPixels - 3, row + 1));
}

constexpr int Letter = 3060, A4 = 2976;  // the sheet's width at 360 pixels an inch

// Without a paper named, the sheet is the printer's, else the system's, else the
// locale's, else Letter. No print system answers here (the one that does is the
// desktop's printing test's).
TEST(ToolPreview, FindsThePaperAsPrintDialogsDo) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/dot.prn", "\x1bL\x01\x00\x80");
  WriteFile(dir + "/a4", "# the system's paper\n  a4\n");
  WriteFile(dir + "/letter", "Letter\n");
  RunResult made = RunProgram({.Program = "/usr/bin/localedef",
                               .Args = {"-i", "ru_RU", "-f", "UTF-8", dir + "/ru_RU.UTF-8"}});
  ASSERT_EQ(made.ExitCode, 0) << made.Stderr;
  struct Case {
    std::map<std::string, std::string> env;
    int width;
  } cases[] = {
      {{}, Letter},
      {{{"PAPERSIZE", "A4"}}, A4},
      {{{"PAPERCONF", dir + "/a4"}}, A4},
      {{{"PAPERCONF", dir + "/letter"}, {"LC_PAPER", "ru_RU.UTF-8"}}, Letter},
      {{{"LC_PAPER", "ru_RU.UTF-8"}}, A4},
      {{{"LANG", "ru_RU.UTF-8"}}, A4},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_PAPER", "C.UTF-8"}}, Letter},
  };
  for (Case& c : cases) {
    c.env.emplace("CUPS_SERVER", dir + "/no-cups.sock");
    c.env.emplace("PAPERCONF", dir + "/no-papersize");
    if (c.env.contains("LC_PAPER") || c.env.contains("LANG")) {
      c.env.emplace("LOCPATH", dir);
      // glibc keeps the search path it makes of LOCPATH when it loads a locale from there.
      c.env.emplace("ASAN_OPTIONS", "detect_leaks=0");
    }
    RunResult run = Tool({"preview", "dot.prn", "-o", "sheet.png"}, dir, c.env);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string said;
    for (const auto& [name, value] : c.env) said += name + "=" + value + " ";
    EXPECT_EQ(ReadPng(dir + "/sheet-1.png").Width, c.width) << said;
  }
}

// A print system's socket that takes each connection and then never answers, or
// answers a byte every half second.
class StalledPrintSystem {
 public:
  StalledPrintSystem(const std::string& path, bool trickles) {
    listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listening_, 8), 0);
    serving_ = std::thread([this, trickles] {
      while (!stop_) {
        pollfd waiting{listening_, POLLIN, 0};
        if (poll(&waiting, 1, 500) > 0) {
          int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
          if (client >= 0) clients_.push_back(client);
        }
        if (trickles)
          for (int client : clients_) send(client, "H", 1, MSG_NOSIGNAL);
      }
    });
  }
  ~StalledPrintSystem() {
    stop_ = true;
    serving_.join();
    for (int client : clients_) close(client);
    close(listening_);
  }

 private:
  int listening_ = -1;
  std::vector<int> clients_;
  std::atomic<bool> stop_{false};
  std::thread serving_;
};

// However the print system and the paper files stall, the paper is decided at once (the
// print system is given 2 seconds), and one warning says what failed and what decided.
TEST(ToolPreview, ThePaperIsFoundInTimeWhateverItsSourcesDo) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/dot.prn", "\x1bL\x01\x00\x80"s);
  WriteFile(dir + "/a4", "a4\n");
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  StalledPrintSystem silent(dir + "/silent.sock", false), trickling(dir + "/trickling.sock", true);
  const std::string late = "zylk3tool: warning: the print system did not answer within 2 seconds";
  struct Case {
    std::map<std::string, std::string> env;
    int width;
    std::string warning;
  } cases[] = {
      {{{"PAPERCONF", "/dev/zero"}},
       Letter,
       "zylk3tool: warning: PAPERCONF (/dev/zero) is not a regular file; the paper is Letter, "
       "as nothing else names one\n"},
      {{{"PAPERCONF", dir + "/fifo"}},
       Letter,
       "zylk3tool: warning: PAPERCONF (" + dir +
           "/fifo) is not a regular file; the paper is Letter, as nothing else names one\n"},
      {{{"CUPS_SERVER", dir + "/silent.sock"}, {"PAPERSIZE", "a4"}},
       A4,
       late + "; the paper is A4, as PAPERSIZE says\n"},
      {{{"CUPS_SERVER", dir + "/trickling.sock"}, {"PAPERCONF", dir + "/a4"}},
       A4,
       late + "; the paper is A4, as PAPERCONF (" + dir + "/a4) says\n"},
  };
  for (Case& c : cases) {
    c.env.emplace("CUPS_SERVER", dir + "/no-cups.sock");
    RunningProgram running = StartProgram({.Env = c.env,
                                           .Directory = dir,
                                           .Program = ZYLK3TOOL_BINARY,
                                           .Args = {"preview", "dot.prn", "-o", "sheet.png"}});
    RunResult run = FinishProgram(running, std::chrono::seconds(3));
    EXPECT_EQ(run.ExitCode, 0) << c.warning;
    EXPECT_EQ(run.Stderr, c.warning);
    EXPECT_EQ(ReadPng(dir + "/sheet-1.png").Width, c.width) << c.warning;
    fs::remove(dir + "/sheet-1.png");
  }
}

// A PDF page drawn in grey at 360 pixels an inch, 0 black to 255 white.
struct GreyPage {
  int Width = 0, Height = 0;
  std::string Pixels;
  int At(int x, int y) const {
    return static_cast<unsigned char>(Pixels[static_cast<std::size_t>(y * Width + x)]);
  }
};
GreyPage RasterisedPdf(const std::string& pdf, const std::string& dir) {
  RunProgram({.Directory = dir,
              .Program = "/usr/bin/pdftoppm",
              .Args = {"-r", "360", "-gray", "-f", "1", "-l", "1", pdf, dir + "/sheet"}});
  std::string pgm = ReadFile(dir + "/sheet-1.pgm");
  GreyPage page;
  std::size_t header = 0;
  for (int field = 0; field < 4; ++field) {  // P5, width, height, maximum
    std::size_t end = pgm.find_first_of(" \n", header);
    if (field == 1) page.Width = std::stoi(pgm.substr(header, end - header));
    if (field == 2) page.Height = std::stoi(pgm.substr(header, end - header));
    header = end + 1;
  }
  page.Pixels = pgm.substr(header);
  return page;
}

TEST(ToolPreview, TheEditorPrintsThroughItToAPdf) {
  std::string dir = ScratchDir();
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "vga"},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"ZYLK3_PRINTER", "|"s + ZYLK3TOOL_BINARY +
                                                   " preview - -o - --paper letter > printed.pdf"},
                             {"ZYLK3_KEYS", "n{Enter}Da{F6}{Esc}y"}},
                     .Directory = dir};
  RunResult run = RunProgram(options);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  GreyPage page = RasterisedPdf(dir + "/printed.pdf", dir);
  ASSERT_EQ(page.Width, 3060);
  ASSERT_EQ(page.Height, 3960);
  // The glyphs of D and a after the margin's spaces; their top row lands 15 rows in.
  GlyphFontRecords font = BuiltFont();
  StartProgram({.LayoutTables = true});
  std::vector<int> glyphs{State.KeyToGlyph['D'], State.KeyToGlyph['a']};
  int shift = 15 - TopPin(font, glyphs), misses = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    for (int c = 0; c < 12; ++c)
      for (int pin = 0; pin < 8; ++pin) {
        bool dot = ((font[glyphs[i]][static_cast<std::size_t>(c + 2)] << pin) & 0x80) != 0;
        int x = DocumentMarginDots + static_cast<int>(i) * 12 + c;
        int grey = page.At(3 * x + 1, 5 * (pin + shift) + 2);
        if (dot ? grey > 64 : grey < 192) ++misses;
      }
  EXPECT_EQ(misses, 0);
  int inMargins = 0;
  for (int y = 0; y < page.Height; ++y)
    for (int x = 0; x < page.Width; ++x)
      if ((x < MarginPixels || y < MarginPixels || x >= page.Width - MarginPixels ||
           y >= page.Height - MarginPixels) &&
          page.At(x, y) < 250)
        ++inMargins;
  EXPECT_EQ(inMargins, 0);
}

}  // namespace
