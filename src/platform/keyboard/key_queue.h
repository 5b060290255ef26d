// The keyboard buffer: the keys typed, and the break requests with their pairs (0, 0)
// (whether one is pending is asked through the BIOS reads, keyboard.h).
#pragma once

#include <optional>

#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/keyboard.h"

void QueueKey(KeyPair key);
// What the key translator made of a host's key or text: its pairs queued, its break
// request raised, its bell rung.
void QueueTranslated(const Translated& keys);
// Notes a break request and puts its pair (0, 0) in the buffer.
void RaiseBreak();

// A break's pair goes before every other key: the user wants out now.
std::optional<KeyPair> TakeBreakKey();
std::optional<KeyPair> TakeTypedKey();
bool KeyWaiting();

// Forgets a break request and its pairs, keeping the typed keys; true when there was one.
bool ForgetBreak();
// Empties the buffer and forgets any break request.
void ResetKeyQueue();
