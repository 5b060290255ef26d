// Any bytes on the clipboard, then Shift+F12: the page on screen is the document, the
// document keeps its shape, and it holds no more lines than the text has line ends
// (and the one it started with). The first byte picks 16 or 32 lines and overwrite or
// insert mode; the rest is the clipboard's text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/edit_loop.h"
#include "fuzz_directory.h"
#include "main_screen.h"
#include "page_check.h"
#include "platform/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "screen/screen_layout.h"

namespace {

// The keys, in buffers of the fuzzer's own that the environment holds (setenv would keep
// a copy for every input).
char insertKeys[] = "ZYLK3_KEYS={Ins}{Shift+F12}";
char overwriteKeys[] = "ZYLK3_KEYS={Shift+F12}";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  UseFuzzDirectory(argc, argv);
  std::freopen("/dev/null", "w", stdout);  // the bells
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Past a full document more text only costs time.
  size = std::min<std::size_t>(size, 64 * 1024);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  RestoreMainScreen(data[0] & 1 ? Vga32 : Vga16);  // which unsets every setting
  putenv(data[0] & 2 ? insertKeys : overwriteKeys);
  LoadKeyScript();
  PutClipboardText(std::string(text));
  InFuzzDirectory in;
  LoopState loop;
  try {
    BeginEditing(loop);
    for (;;) {
      ShowPositionIndicator();
      RunKey(loop, ReadKeyCodes());
    }
  } catch (const ProgramEnd&) {  // the keys ran out
  }
  if (std::string wrong = PageMismatch(); !wrong.empty()) {
    std::fprintf(stderr, "%s\n", wrong.c_str());
    std::abort();
  }
  if (State.LineCount > 1 + std::count(text.begin(), text.end(), '\n')) std::abort();
  return 0;
}
