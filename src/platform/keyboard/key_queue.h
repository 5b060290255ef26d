// The keyboard buffer: keys typed in the window and the pairs of break requests.
#pragma once

#include <optional>

#include "platform/keyboard/keyboard.h"

void QueueKey(KeyPair key);
// Notes the break request and puts its pair (0, 0) in the buffer.
void RaiseBreak();

// A break's pair goes before every other key: the user wants out now.
std::optional<KeyPair> TakeBreakPair();
std::optional<KeyPair> TakeTypedKey();
bool KeyWaiting();

// Empties the buffer and forgets any break request.
void ResetKeyQueue();
