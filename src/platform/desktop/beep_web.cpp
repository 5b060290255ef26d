// The bell in the page: a short square-wave tone through the browser's audio.
#include "platform/host.h"
#include "platform/page.h"

void SoundBeep() {
  PageBeep();
}

// The page keeps its audio for the next run.
void CloseBeep() {}
