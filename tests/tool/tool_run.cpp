/*
 * Starts the built tool directly or through a shell, and makes the data its tests need. Lists of
 * glyph codes become file bytes in DocumentOf; the caller writes them to disk.
 */
#include "tool/tool_run.h"

#include <gtest/gtest.h>

#include <span>

#include "state/program_state.h"

RunResult Tool(std::vector<std::string> args, std::string directory,
               std::map<std::string, std::string> env) {
  return RunProgram(
      {.Env = env, .Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

RunResult Shell(const std::string& line, const std::string& directory) {
  return RunProgram({.Env = {{"PATH", BuildDir() + ":/usr/bin:/bin"}},
                     .Directory = directory,
                     .Program = "/bin/sh",
                     .Args = {"-c", line}});
}

GlyphFontRecords BuiltFont() {
  std::string bytes = ReadFile(BuildDir() + "/zylk3.typ");
  GlyphFontRecords font;
  // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed read is
  // reported and font is still returned.
  EXPECT_EQ(ReadGlyphRecords(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), font),
            0);
  return font;
}

std::string DocumentOf(const std::vector<std::vector<int>>& lines) {
  std::string file = "ZYLK3\r\n";
  for (const auto& line : lines) {
    // Glyph 1 becomes byte 33 and glyph 96 byte 128; codes are not range-checked.
    for (int g : line) file += static_cast<char>(g + 32);
    file += "\r\n";
  }
  return file;
}

std::vector<int> Glyphs(int first, int last) {
  std::vector<int> glyphs;
  for (int g = first; g <= last; ++g) glyphs.push_back(g);
  return glyphs;
}

std::vector<std::vector<int>> SixtyOneLines() {
  std::vector<std::vector<int>> lines;
  for (int n = 1; n <= 61; ++n) {
    std::vector<int> line(static_cast<std::size_t>(n % 48 + 1), 77);
    line.back() = n % 96 + 1;
    line.push_back(CursorGlyph);
    lines.push_back(line);
  }
  return lines;
}
