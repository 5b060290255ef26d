// The editor on the headless screen with the glyph font that the build makes, driven
// one pass of the edit loop at a time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charset/glyph_font.h"
#include "editor/edit_loop.h"
#include "headless_screen.h"
#include "platform/keyboard/key_scans.h"

constexpr KeyPair Enter{KeyScan::Enter, 13}, Backspace{KeyScan::Backspace, 8}, F2{KeyScan::F2, 0},
    F3{KeyScan::F3, 0}, F8{KeyScan::F8, 0};
constexpr KeyPair Down{KeyScan::Down, 0}, PgUp{KeyScan::PgUp, 0}, PgDn{KeyScan::PgDn, 0},
    Ins{KeyScan::Ins, 0};

// zylk3.typ from the directory the benchmarks run in, the build directory.
inline const GlyphFontRecords& BuiltFont() {
  static const GlyphFontRecords font = [] {
    std::ifstream in(std::string(FontFile), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    GlyphFontRecords records;
    if (ReadGlyphRecords(bytes, records) != 0) {
      std::fprintf(stderr, "the benchmarks run in the build directory, beside %s\n",
                   std::string(FontFile).c_str());
      std::exit(1);
    }
    return records;
  }();
  return font;
}

// One pass of the edit loop for a key, as EditLoop makes it once the key has come.
inline void Press(LoopState& loop, KeyPair key) {
  ShowPositionIndicator();
  RunKey(loop, key);
}

// A printable key: the loop types its ASCII code, whatever the scan code.
inline KeyPair Typed(char c) {
  return {0x10, static_cast<std::uint8_t>(c)};
}

// The main screen and a document of `lines` lines of 49 characters, typed in, with the
// cursor on line 1.
inline void StartWithFullLines(const ScreenSettings& settings, LoopState& loop, int lines) {
  StartMainScreen(settings, BuiltFont());
  BeginEditing(loop);
  for (int n = 1; n <= lines; ++n) {
    if (n > 1) Press(loop, Enter);
    for (int c = 0; c < LineWidth; ++c) Press(loop, Typed(static_cast<char>('!' + (n + c) % 94)));
  }
  while (State.CurrentLine > 1) Press(loop, PgUp);
}

// Each benchmark runs on both page sizes of VGA.
#define EDITOR_BENCHMARK(fn)                                             \
  BENCHMARK_CAPTURE(fn, 16_lines, Vga16)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(fn, 32_lines, Vga32)->Unit(benchmark::kMicrosecond)

// Time per key of an iteration that presses `keys` keys.
inline benchmark::Counter PerKey(int keys) {
  return benchmark::Counter(
      keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
