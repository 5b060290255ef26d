// The editor fed any key pairs: every few passes, and after the last, the page on
// screen is the document, and the document keeps its shape. The questions and names of
// the prompts come from the same keys.
#include "editor/edit_loop.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_directory.h"
#include "main_screen.h"
#include "page_check.h"
#include "platform/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "screen/screen_layout.h"

namespace {

// Drawing the page afresh to compare costs more than the passes it checks: it is done
// after this many, and after the last, where the fuzzer's shorter forms of an input end
// at every place between.
constexpr int PassesPerCheck = 8;

void CheckPage() {
  if (std::string wrong = PageMismatch(); !wrong.empty()) {
    std::fprintf(stderr, "%s\n", wrong.c_str());
    std::abort();
  }
}

// The keys as raw pairs, {scan:ascii}, and prints to nowhere. The environment holds
// these buffers themselves: setenv would keep a copy of every script ever set, and
// memory that an input leaves allocated makes the fuzzer run it again to look for a
// leak. They are put in after the screen, whose start unsets every setting.
constexpr std::string_view KeysName = "ZYLK3_KEYS=";
char keys[KeysName.size() + 300 * sizeof "{255:255}" + 1];
char printer[] = "ZYLK3_PRINTER=/dev/null";

void SetKeys(const std::uint8_t* data, std::size_t size) {
  char* end = std::copy(KeysName.begin(), KeysName.end(), keys);
  for (std::size_t i = 1; i + 1 < size; i += 2)
    end += std::snprintf(end, sizeof "{255:255}", "{%u:%u}", data[i], data[i + 1]);
  *end = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Saved files go to a directory of the fuzzer's own; bells to nowhere.
  UseFuzzDirectory(argc, argv);
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A few hundred keys reach every command at every edge; longer runs only cost time.
  size = std::min<std::size_t>(size, 1 + 2 * 300);
  RestoreMainScreen(data[0] & 1 ? Vga32 : Vga16);
  SetKeys(data, size);
  putenv(keys);
  putenv(printer);
  LoadKeyScript();
  // Each input pastes only what it copied itself, so that it replays alone.
  PutClipboardText("");
  InFuzzDirectory in;
  LoopState loop;
  // Where the keys run out in a prompt, the prompt holds the cursor: the page is looked
  // at only where a pass has ended.
  bool betweenPasses = true;
  try {
    BeginEditing(loop);
    for (int pass = 1; !loop.QuitRequested; ++pass) {
      ShowPositionIndicator();
      KeyPair key = ReadKeyCodes();
      betweenPasses = false;
      RunKey(loop, key);
      betweenPasses = true;
      if (pass % PassesPerCheck == 0) CheckPage();
    }
  } catch (const ProgramEnd&) {  // the keys ran out, or a break
  }
  if (betweenPasses) CheckPage();
  return 0;
}
