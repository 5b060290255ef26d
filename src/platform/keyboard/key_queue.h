// The keyboard buffer: the keys typed, and the pairs (0, 0) of break requests (the
// requests themselves are declared with the BIOS reads, keyboard.h).
#pragma once

#include <optional>

#include "platform/keyboard/keyboard.h"

void QueueKey(KeyPair key);

// A break's pair goes before every other key: the user wants out now.
std::optional<KeyPair> TakeBreakKey();
std::optional<KeyPair> TakeTypedKey();
bool KeyWaiting();

// Forgets a break request and its pairs, keeping the typed keys; true when there was one.
bool ForgetBreak();
// Empties the buffer and forgets any break request.
void ResetKeyQueue();
