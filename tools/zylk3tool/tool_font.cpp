#include "tools/zylk3tool/tool_font.h"

#include <string>

#include "charset/glyph_font.h"
#include "platform/dos/dos.h"
#include "tools/zylk3tool/tool_files.h"

void LoadToolFont() {
  // The DOS view's search finds this very program under the name ZYLK3TOOL.EXE, in the
  // current directory or along PATH, so the font is the one installed beside it.
  std::string directory = ProgramDirectory("ZYLK3TOOL.EXE");
  if (directory.empty())
    Fail(BadInput,
         "cannot find zylk3.typ: run zylk3tool from its own directory or along PATH, "
         "where zylk3.typ lies beside it");
  std::string name = directory + std::string(FontFile);
  std::string shown = HostPathOf(name);
  FontFileRead read = ReadGlyphFontFile(name, State.GlyphFont);
  if (read.OpenError != 0 || read.Error != 0)
    Fail(BadInput, shown + ": the font file cannot be read");
  if (read.ShortGlyph != 0)
    Fail(BadInput, shown + ": the font file ends in glyph " + std::to_string(read.ShortGlyph) +
                       " of 96; it has " + std::to_string(read.Bytes) + " of its 1440 bytes");
}
