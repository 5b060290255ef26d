// The editor on a headless screen, driven by a key script, as a user would drive it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "captured_output.h"
#include "editor/document.h"
#include "editor/edit_loop.h"
#include "page_check.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "platform/video/framebuffer.h"
#include "screen/screen_layout.h"
#include "screen_fixture.h"
#include "support/program_start.h"

// The main screen as start-up leaves it for the edit loop, in the test font.
inline void StartMainScreen(const ScreenSettings& s) {
  StartMainScreen(s, TestFont());
}

struct EditRun {
  int ExitCode = -1;
  int Bells = 0;
  std::string Output;
};

// Runs the edit loop on the keys loaded (UseKeys, and any queued after them) until they
// run out (or the user quits).
inline EditRun RunLoadedEditLoop() {
  EditRun run;
  CapturedOutput output;
  try {
    EditLoop({});
    run.ExitCode = 0;
  } catch (const ProgramEnd& end) {
    run.ExitCode = end.Code;
  }
  run.Output = output.Text();
  for (char c : run.Output) run.Bells += c == '\a';
  return run;
}

// A table case's `name` as its test's name: letters and digits, the rest as '_'.
inline auto CaseName = [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
};

// The same on the keys of `script`.
inline EditRun RunEditLoop(const std::string& script) {
  UseKeys(script);
  return RunLoadedEditLoop();
}

inline std::vector<std::string> DocumentLines() {
  std::vector<std::string> lines;
  for (std::uint16_t n = 1; n <= State.LineCount; ++n) {
    const LineString& l = TextLine(n);
    lines.emplace_back(reinterpret_cast<const char*>(l.Keys.data()), l.Length);
  }
  return lines;
}

inline std::string Repeat(int n, const std::string& keys) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

// Whether the page on screen is exactly the page drawn afresh from TextLines, the
// cursor's cell apart, and the document model's invariants hold.
inline ::testing::AssertionResult PageMatchesDocument() {
  std::string mismatch = PageMismatch();
  if (mismatch.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatch;
}
