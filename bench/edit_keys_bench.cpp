// What a key costs in the edit loop: the pass from the key's arrival to the cursor and
// the position indicator shown again, drawn on the headless screen.
#include <benchmark/benchmark.h>

#include "edit_session.h"

namespace {

// Overwrite mode at column 49 of a full line: each key replaces the last character
// and draws its glyph, the cursor stays.
void TypedKeyOverwrite(benchmark::State& state, const ScreenSettings& settings) {
  LoopState loop;
  StartWithFullLines(settings, loop, 1);
  for (auto _ : state) Press(loop, Typed('a'));
}
EDITOR_BENCHMARK(TypedKeyOverwrite);

// Insert mode at column 1 of a line of 48 characters, the longest that takes a key:
// the key and the line after it are redrawn, 49 glyphs. Backspace takes the key back
// (48 glyphs and a space), so each iteration is two keys; "key" is the time of one.
void TypedKeyInsertAndBackspace(benchmark::State& state, const ScreenSettings& settings) {
  LoopState loop;
  StartWithFullLines(settings, loop, 1);
  Press(loop, Backspace);
  Press(loop, {KeyScan::Home, 0});
  Press(loop, Ins);
  for (auto _ : state) {
    Press(loop, Typed('a'));
    Press(loop, Backspace);
  }
  state.counters["key"] = PerKey(2);
}
EDITOR_BENCHMARK(TypedKeyInsertAndBackspace);

// Line 1, then down to the bottom row of the first page.
void ToBottomRowOfFirstPage(LoopState& loop) {
  while (State.CurrentLine > 1 || State.ScreenRow > 1) Press(loop, PgUp);
  Press(loop, PgDn);
}

void CheckOnBottomRow(benchmark::State& state) {
  if (State.ScreenRow != State.PageLines) state.SkipWithError("the cursor left the bottom row");
}

// Down on the bottom row of a 300-line document of full lines: the page scrolls by a
// line and every row is blanked and drawn again. At the end of the document the page
// goes back to the top outside the timed passes, once in 284 keys (268 on 32 lines).
void DownOnBottomRow(benchmark::State& state, const ScreenSettings& settings) {
  LoopState loop;
  StartWithFullLines(settings, loop, MaxLines);
  ToBottomRowOfFirstPage(loop);
  for (auto _ : state) {
    if (State.CurrentLine == State.LineCount) {
      state.PauseTiming();
      ToBottomRowOfFirstPage(loop);
      state.ResumeTiming();
    }
    Press(loop, Down);
  }
  CheckOnBottomRow(state);
}
EDITOR_BENCHMARK(DownOnBottomRow);

// PgDn on the bottom row of a 300-line document of full lines: the next page is drawn
// over the whole page, the cursor on its top row; a second PgDn takes the cursor to
// the bottom row again (no cells but the cursor's). Each iteration is those two keys.
// When the next page would not be full the page goes back to the top outside the
// timed passes, once in 17 iterations (8 on 32 lines).
void PgDnOnBottomRow(benchmark::State& state, const ScreenSettings& settings) {
  LoopState loop;
  StartWithFullLines(settings, loop, MaxLines);
  ToBottomRowOfFirstPage(loop);
  for (auto _ : state) {
    if (State.CurrentLine + State.PageLines > State.LineCount) {
      state.PauseTiming();
      ToBottomRowOfFirstPage(loop);
      state.ResumeTiming();
    }
    Press(loop, PgDn);
    Press(loop, PgDn);
  }
  CheckOnBottomRow(state);
  state.counters["key"] = PerKey(2);
}
EDITOR_BENCHMARK(PgDnOnBottomRow);

// F3 and then F2 on the middle row of a 299-line document of full lines: F3 opens an
// empty line and repaints the rows from the cursor's down, F2 deletes it and repaints
// them again; the document is as before. Each iteration is the two keys.
void F3AndF2MidPage(benchmark::State& state, const ScreenSettings& settings) {
  LoopState loop;
  StartWithFullLines(settings, loop, MaxLines - 1);
  while (State.ScreenRow < State.PageLines / 2) Press(loop, Down);
  for (auto _ : state) {
    Press(loop, F3);
    Press(loop, F2);
  }
  state.counters["key"] = PerKey(2);
}
EDITOR_BENCHMARK(F3AndF2MidPage);

}  // namespace
