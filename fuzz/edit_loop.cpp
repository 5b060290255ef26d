// The editor fed any key pairs: after every pass the page on screen is the document,
// and the document keeps its shape. The questions and names of the prompts come from
// the same keys.
#include "editor/edit_loop.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/keyboard.h"
#include "page_check.h"
#include "platform/clipboard.h"
#include "platform/runtime.h"
#include "screen/screen_layout.h"
#include "screen_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Saved and printed files go to a directory of the fuzzer's own; bells to nowhere.
  static std::string dir = "/tmp/zylk3-fuzz-XXXXXX";
  if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) std::abort();
  setenv("ZYLK3_PRINTER", "/dev/null", 1);
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A few hundred keys reach every command at every edge; longer runs only cost time.
  size = std::min<std::size_t>(size, 1 + 2 * 300);
  std::string script;
  for (std::size_t i = 1; i + 1 < size; i += 2)
    script += "{" + std::to_string(data[i]) + ":" + std::to_string(data[i + 1]) + "}";
  setenv("ZYLK3_KEYS", script.c_str(), 1);
  StartScreen(data[0] & 1 ? Vga32 : Vga16);
  DrawKeyboardChart();
  SetTextStyle(SmallFont, HorizDir, 4);
  DrawLegend();
  LoadKeyScript();
  // Each input pastes only what it copied itself, so that it replays alone.
  PutClipboardText("");
  LoopState loop;
  try {
    BeginEditing(loop);
    while (!loop.QuitRequested) {
      ShowPositionIndicator();
      RunKey(loop, ReadKeyCodes());
      if (std::string wrong = PageMismatch(); !wrong.empty()) {
        std::fprintf(stderr, "%s\n", wrong.c_str());
        std::abort();
      }
    }
  } catch (const ProgramEnd&) {  // the keys ran out, or a break
  }
  return 0;
}
