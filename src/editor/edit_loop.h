// The editor: one key a pass, typed into the line or run as the command of its scan code.
#pragma once

#include <string>

#include "platform/keyboard/keyboard.h"

enum class TypingMode { Overwrite, Insert };

// What the loop keeps from one pass to the next.
struct LoopState {
  TypingMode Mode = TypingMode::Overwrite;
  bool QuitRequested = false;
};

// Runs until the quit question is answered "Y"; a document named (not empty) is
// retrieved first.
void EditLoop(const std::string& document);

// The pieces of the loop: the start (an empty document, the cursor shown), the
// position indicator shown while a key is awaited, and the rest of a pass for the key
// that came.
void BeginEditing(LoopState& loop);
void ShowPositionIndicator();
void RunKey(LoopState& loop, KeyPair key);
