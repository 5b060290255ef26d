// What the page asks where its screen is tapped: the keyboard chart's key there.
#include "editor/prompts.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"

extern "C" {

// The key at screen pixel (x, y), 0 for none; while a prompt is open its row is the
// prompt's, not the chart's.
__attribute__((used)) int PageChartKeyAt(int x, int y) {
  const KeyCode key = ChartKeyAt(x, y);
  if (key != 0 && !PromptText().empty() && y / State.CellHeight + 1 == PromptRow()) return 0;
  return key;
}
}
