// print and render of the built zylk3tool: F6's bytes, the screen's pixels, the
// thumbnailer's picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "charset/layout_tables.h"
#include "output/printing.h"
#include "platform/graphics/fonts.h"
#include "tool/tool_run.h"
#include "tools/zylk3tool/thumbnail.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The bytes that F6 sends for the lines: the margin's spaces, the glyph commands, CR LF,
// and the gap's line ends after every 60th line.
std::string PrintedLines(const std::vector<std::vector<int>>& lines, const GlyphFontRecords& font) {
  std::string bytes;
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    bytes += std::string(DocumentMargin, ' ');
    for (int g : lines[n - 1]) {
      bytes += "\x1bL\x0c\x00"s;
      for (int c = 2; c <= 13; ++c)
        bytes += static_cast<char>(font[g][static_cast<std::size_t>(c)]);
    }
    bytes += "\r\n";
    if (n % LinesBetweenGaps == 0)
      for (int i = 0; i < GapLines; ++i) bytes += "\r\n";
  }
  return bytes;
}

TEST(ToolPrint, SendsWhatF6Sends) {
  std::string dir = ScratchDir();
  auto lines = SixtyOneLines();
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  WriteFile(dir + "/empty.zy", "ZYLK3\r\n");
  RunResult run = Tool({"print", dir + "/doc.zy"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_TRUE(run.Stdout == PrintedLines(lines, BuiltFont()));
  EXPECT_EQ(Tool({"print", dir + "/doc.zy", "-o", dir + "/doc.prn"}).ExitCode, 0);
  EXPECT_TRUE(ReadFile(dir + "/doc.prn") == run.Stdout);
  // A file of the magic line alone is a new document: one empty line.
  EXPECT_EQ(Tool({"print", dir + "/empty.zy"}).Stdout, std::string(DocumentMargin, ' ') + "\r\n");
}

TEST(ToolPrint, FindsTheFontBesideItselfAndNowhereElse) {
  std::string alone = ScratchDir(), beside = ScratchDir(), elsewhere = ScratchDir(),
              links = ScratchDir();
  fs::copy_file(ZYLK3TOOL_BINARY, alone + "/zylk3tool");
  fs::copy_file(ZYLK3TOOL_BINARY, beside + "/zylk3tool");
  fs::copy_file(BuildDir() + "/zylk3.typ", beside + "/zylk3.typ");
  fs::create_symlink(beside + "/zylk3tool", links + "/zylk3tool");  // ~/bin/zylk3tool
  fs::create_symlink(alone + "/zylk3tool", links + "/lonely");
  WriteFile(elsewhere + "/doc.zy", EveryGlyph);
  WriteFile(elsewhere + "/zylk3.typ", ReadFile(BuildDir() + "/zylk3.typ"));
  std::string doc = elsewhere + "/doc.zy";
  struct Case {
    std::string program, path;  // a program named without a slash is started by its name
    int exitCode;
  } cases[] = {
      {beside + "/zylk3tool", "/usr/bin:/bin", 0},      // by a path
      {"zylk3tool", beside + ":/usr/bin", 0},           // along PATH
      {links + "/zylk3tool", "/usr/bin:/bin", 0},       // through a link
      {"zylk3tool", links + ":/usr/bin", 0},            // through a link along PATH
      {alone + "/zylk3tool", beside + ":/usr/bin", 1},  // no font beside this copy
      {"lonely", links + ":/usr/bin", 1},               // nor beside the copy a link leads to
  };
  for (const Case& c : cases) {
    RunResult run = RunProgram({.Env = {{"PATH", c.path}},
                                .Directory = elsewhere,
                                .Program = "/bin/sh",
                                .Args = {"-c", "exec " + c.program + " print " + doc}});
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.program << " along " << c.path << ": " << run.Stderr;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.Stdout.size(), 3 * DocumentMargin + 49 * 16 + 2 + 47 * 16 + 2 + 2u);
    } else {
      EXPECT_NE(run.Stderr.find("zylk3.typ"), std::string::npos) << run.Stderr;
    }
  }
}

TEST(ToolRender, DrawsEveryLineAsTheVgaScreenDoes) {
  std::string dir = ScratchDir();
  std::vector<std::vector<int>> lines{{1, 2, 77, 96}, {}, Glyphs(31, 79)};
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  GlyphFontRecords font = BuiltFont();
  // A 640x200 pixel on a 4:3 monitor is 2.4 times as tall as it is wide.
  struct Case {
    std::vector<std::string> options;
    int wide, tall;
  } cases[] = {{{}, 1, 2}, {{"--scale", "2"}, 2, 5}, {{"--scale", "3", "--square-pixels"}, 3, 3}};
  for (const Case& c : cases) {
    std::string png = dir + "/doc" + std::to_string(c.wide) + ".png";
    std::vector<std::string> args{"render", dir + "/doc.zy", "-o", png};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = Tool(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    Picture picture = ReadPng(png);
    ASSERT_EQ(picture.Width, 640 * c.wide);
    ASSERT_EQ(picture.Height, 3 * 9 * c.tall);
    int wrong = 0;
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 640; ++x) {
        // The glyph of column k (from 0) has its column byte c (2..13) at x = 13 k + c,
        // and bit 8 - v of it at y = 9 (line - 1) + v (v = 1..8).
        std::size_t line = static_cast<std::size_t>(y / 9),
                    column = static_cast<std::size_t>((x - 2) / 13);
        int byte = (x - 2) % 13 + 2, v = y % 9;
        std::uint32_t expected = 0;
        if (x >= 2 && column < lines[line].size() && byte <= 13 && v >= 1) {
          int g = lines[line][column];
          if ((font[g][static_cast<std::size_t>(byte)] >> (8 - v)) & 1)
            expected = g == CursorGlyph ? 0xFF5555 : 0x55FFFF;
        }
        // Both corners of the pixel's block.
        if (picture.At(x * c.wide, y * c.tall) != expected) ++wrong;
        if (picture.At(x * c.wide + c.wide - 1, y * c.tall + c.tall - 1) != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.wide << " by " << c.tall;
  }
}

struct Thumbnail {
  RunResult Run;
  std::string Png;  // read back through the descriptor held open while it ran
};

// The thumbnailer's Exec line as the desktop runs it: split at spaces, its fields
// filled. As tumbler does, the output file is made and held open first, and the
// picture is read back through that descriptor.
Thumbnail Thumbnailer(const std::string& size, const std::string& input,
                      const std::string& output) {
  std::string entry = ReadFile(THUMBNAILER_ENTRY);
  std::size_t exec = entry.find("\nExec=") + 6;
  std::string line = entry.substr(exec, entry.find('\n', exec) - exec);
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t end = std::min(line.find(' ', start), line.size());
    std::string word = line.substr(start, end - start);
    if (word == "%s") word = size;
    if (word == "%i") word = input;
    if (word == "%o") word = output;
    if (word == "@ZYLK3_TOOL_EXEC@") word = BuildDir() + "/zylk3tool";
    words.push_back(word);
    start = end + 1;
  }
  int held = ::open(output.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(held, 0) << output;
  Thumbnail made{RunProgram({.Program = words[0], .Args = {words.begin() + 1, words.end()}}), ""};
  char buffer[4096];
  for (ssize_t n;
       (n = ::pread(held, buffer, sizeof buffer, static_cast<off_t>(made.Png.size()))) > 0;)
    made.Png.append(buffer, static_cast<std::size_t>(n));
  ::close(held);
  return made;
}

// The picture inside its page edge, and the edge itself.
Picture Inside(const Picture& framed) {
  Picture inside{framed.Width - 2, framed.Height - 2, {}};
  for (int y = 1; y <= inside.Height; ++y)
    for (int x = 1; x <= inside.Width; ++x) inside.Pixels.push_back(framed.At(x, y));
  return inside;
}
std::vector<std::uint32_t> Edge(const Picture& framed) {
  std::vector<std::uint32_t> edge;
  for (int y = 0; y < framed.Height; ++y)
    for (int x = 0; x < framed.Width; ++x)
      if (x == 0 || y == 0 || x == framed.Width - 1 || y == framed.Height - 1)
        edge.push_back(framed.At(x, y));
  return edge;
}

TEST(ToolRender, ThumbnailerDrawsTheFirstPageSmall) {
  std::string dir = ScratchDir();
  // Forty lines, every other one full and the rest empty; a page shows 32 of them.
  std::vector<std::vector<int>> lines;
  for (int n = 1; n <= 40; ++n) lines.push_back(n % 2 ? Glyphs(n, n + 48) : std::vector<int>{});
  WriteFile(dir + "/forty.zy", DocumentOf(lines));
  WriteFile(dir + "/page.zy", DocumentOf({lines.begin(), lines.begin() + 32}));
  WriteFile(dir + "/empty.zy", "ZYLK3\r\n");
  GlyphFontRecords font = BuiltFont();
  double ink = 0;  // screen pixels
  for (std::size_t n = 0; n < 32; ++n)
    for (int g : lines[n])
      for (int c = 2; c <= 13; ++c) ink += std::popcount(font[g][static_cast<std::size_t>(c)]);

  // A page of 640 by 32 lines of 9 rows, each row 2.4 times as tall as a pixel is wide.
  struct Case {
    std::string size;
    int width, height;
  } cases[] = {{"128", 119, 128}, {"256", 237, 256}};
  for (const Case& c : cases) {
    std::string png = dir + "/forty-" + c.size + ".png";
    Thumbnail made = Thumbnailer(c.size, dir + "/forty.zy", png);
    ASSERT_EQ(made.Run.ExitCode, 0) << made.Run.Stderr;
    Picture framed = DecodePng(made.Png);
    ASSERT_EQ(framed.Width, c.width);
    ASSERT_EQ(framed.Height, c.height);
    EXPECT_EQ(Edge(framed),
              std::vector<std::uint32_t>(Edge(framed).size(), 0x010101u * PageEdgeGrey));
    // Each pixel as grey as the ink beneath it: black ink on white, all of it counted.
    Picture picture = Inside(framed);
    double darkness = 0;
    for (std::uint32_t pixel : picture.Pixels) {
      ASSERT_TRUE(pixel % 0x010101 == 0) << std::hex << pixel << " is not grey";
      darkness += (255 - (pixel & 0xFF)) / 255.0;
    }
    double shrink = 640.0 * 32 * 9 / (c.width * c.height);
    EXPECT_NEAR(darkness * shrink, ink, ink * 0.04);
    // Line n's band of the picture: ink across the full lines, white in the empty ones.
    for (int n = 1; n <= 32; ++n) {
      int top = c.height * 9 * (n - 1) / 288, bottom = c.height * 9 * n / 288;
      std::uint32_t darkest = 0xFF;
      // Inside the edge, one row up: the band's rows but its first and last.
      for (int y = top; y < bottom - 2; ++y)
        for (int x = 0; x < picture.Width; ++x)
          darkest = std::min(darkest, picture.At(x, y) & 0xFF);
      if (n % 2) {
        EXPECT_LT(darkest, 0x80u) << "line " << n << " at " << c.size;
      } else {
        EXPECT_EQ(darkest, 0xFFu) << "line " << n << " at " << c.size;
      }
    }
  }
  Thumbnail page = Thumbnailer("128", dir + "/page.zy", dir + "/page.png");
  ASSERT_EQ(page.Run.ExitCode, 0);
  EXPECT_TRUE(page.Png == ReadFile(dir + "/forty-128.png")) << "lines past the page are not drawn";
  Thumbnail blank = Thumbnailer("128", dir + "/empty.zy", dir + "/empty.png");
  ASSERT_EQ(blank.Run.ExitCode, 0);
  Picture empty = DecodePng(blank.Png);
  EXPECT_EQ(empty.Height, 128) << "an empty document is a whole blank page";
  EXPECT_EQ(Edge(empty), std::vector<std::uint32_t>(Edge(empty).size(), 0x010101u * PageEdgeGrey));
  Picture paper = Inside(empty);
  EXPECT_EQ(std::count(paper.Pixels.begin(), paper.Pixels.end(), 0xFFFFFFu),
            static_cast<long>(paper.Pixels.size()));

  for (const auto& [words, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--thumbnail", "8"}, "--thumbnail takes a whole number from 16 to 1024, not 8"},
           {{"--thumbnail", "128", "--scale", "2"}, "no --scale or --square-pixels"},
       }) {
    std::vector<std::string> args{"render", dir + "/page.zy", "-o", dir + "/x.png"};
    args.insert(args.end(), words.begin(), words.end());
    RunResult run = Tool(args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find(message), std::string::npos) << run.Stderr;
  }
}

}  // namespace
