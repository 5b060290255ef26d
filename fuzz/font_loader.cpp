// The font loader on a made-up machine: the input's first line is the PATH, its
// second the current directory, the rest the font file beside the program. Whatever
// they hold, the loader finds the font, asks for it, or ends the run in order.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "charset/glyph_font.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "support/fake_dos_view.h"
#include "support/program_start.h"

namespace {

std::string TakeLine(std::string& rest) {
  std::size_t end = rest.find('\n');
  std::string line = rest.substr(0, end);
  rest.erase(0, end == std::string::npos ? rest.size() : end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loader's messages go to the console; the fuzzer has no use for them.
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  StartProgram({.Keys = "C:\\ZYLK\\{Enter}"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string rest(reinterpret_cast<const char*>(data), size);
  FakeDosView dos;
  dos.Environment["PATH"] = TakeLine(rest);
  dos.Directory = TakeLine(rest);
  dos.AddFile("C:\\ZYLK\\ZYLK3.EXE", "");
  dos.AddFile("C:\\ZYLK\\ZYLK3.TYP", rest);
  ScopedDosView scoped(dos);
  LoadKeyScript();
  try {
    LoadGlyphFont();
    if (rest.size() < GlyphFontBytes) std::abort();  // a short font never loads
  } catch (const ProgramEnd& end) {
    if (end.Code != 1 && end.Code != 100 && end.Code != 124) std::abort();
  }
  return 0;
}
