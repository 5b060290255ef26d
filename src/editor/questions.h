// The questions of the edit loop's own commands on the prompt row: Esc's and F4's.
#pragma once

#include "editor/loop_state.h"

// F4: clears all text when the answer is Y.
void ClearAllQuestion();
// Esc: asks for the loop to end when the answer is Y.
void QuitQuestion(LoopState& loop);
