// The browser edition's entry. The page outlives the run: it is told how the run ended,
// and asks, before the browser leaves it, whether the document holds text.
#include "editor/document.h"
#include "output/rescue.h"
#include "platform/file_mask.h"
#include "startup/startup.h"

extern "C" {

// Answered by the page's script (web/page_library.js).
void PageRunEnded(int code);

// Called by the page while the program waits for a key.
__attribute__((used)) int PageDocumentHoldsText() {
  return HoldsText(UsedLines());
}
}

// A page has no command line: the run starts without a document.
int main() {
  UseLoginFileMask();
  int code = RunProgram("");
  PageRunEnded(code);
  return code;
}
