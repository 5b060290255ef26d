#include "output/rescue.h"

#include <cstdio>

#include "editor/document.h"
#include "output/document_format.h"
#include "platform/dos/rescue_file.h"

bool DocumentHoldsText() {
  for (std::uint16_t n = 1; n <= State.LineCount; ++n)
    if (TextLine(n).Length > 0) return true;
  return false;
}

void RescueDocument() {
  if (!DocumentHoldsText()) return;
  std::vector<std::uint8_t> bytes = EncodeDocument(std::span(&State.TextLines[1], State.LineCount));
  std::string path = WriteRescueFile(bytes);
  if (path.empty())
    std::fprintf(stderr, "zylk3: the document could not be saved anywhere\n");
  else
    std::fprintf(stderr, "zylk3: the document was saved in %s\n", path.c_str());
}
