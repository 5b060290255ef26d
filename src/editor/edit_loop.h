// The editor: one key a pass, typed into the line or run as the command of its scan code.
#pragma once

#include <string>

#include "editor/loop_state.h"
#include "platform/keyboard/keyboard.h"

// Runs until the quit question is answered "Y"; a document named (not empty) is
// retrieved first.
void EditLoop(const std::string& document);

// The pieces of the loop: the start (an empty document, the cursor shown), the
// position indicator shown while a key is awaited, and the rest of a pass for the key
// that came.
void BeginEditing(LoopState& loop);
void ShowPositionIndicator();
void RunKey(LoopState& loop, KeyPair key);
