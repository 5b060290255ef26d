// What the edit loop keeps from one pass to the next, which its commands change.
#pragma once

enum class TypingMode { Overwrite, Insert };

struct LoopState {
  TypingMode Mode = TypingMode::Overwrite;
  bool QuitRequested = false;
};
