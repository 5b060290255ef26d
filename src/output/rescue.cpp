/*
 * Writes the document out through EncodeDocument, so the file has the format that retrieving
 * reads. Lines that are all empty leave no file and no message; an empty path from WriteRescueFile
 * means failure.
 */
#include "output/rescue.h"

#include <algorithm>
#include <cstdio>

#include "output/document_format.h"
#include "platform/dos/rescue_file.h"

bool HoldsText(std::span<const LineString> lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const LineString& line) { return line.Length > 0; });
}

void RescueDocument(std::span<const LineString> lines) {
  if (!HoldsText(lines)) return;
  std::string path = WriteRescueFile(EncodeDocument(lines));
  if (path.empty())
    std::fprintf(stderr, "zylk3: the document could not be saved anywhere\n");
  else
    std::fprintf(stderr, "zylk3: the document was saved in %s\n", path.c_str());
}
