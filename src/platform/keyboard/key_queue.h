// The keyboard buffer: the keys typed, and the break request with its pairs (0, 0).
#pragma once

#include <optional>
#include <vector>

#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/keyboard.h"

void QueueKey(KeyPair key);
// Text that came with no key, as the key translator has it: a TextKey in the buffer, in
// its place among the keys.
void QueueText(const Translated& text);
// The text of the TextKey just read (none for a TextKey of the key script's own).
Translated TakeQueuedText();
// Keys that go before every key waiting, in their order.
void QueueKeysFirst(const std::vector<KeyPair>& keys);

// The break request: Ctrl+Break in the window, Ctrl+C or SIGINT at the terminal,
// {Ctrl+Break} in the script. Each also puts the pair (0, 0) in the queue.
bool BreakRequested();
// Acts on a pending break request: the waiting keys are discarded, "^C" and a line end
// are written and the run ends with exit code 255 (graphics is not closed).
[[noreturn]] void ActOnBreak();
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
