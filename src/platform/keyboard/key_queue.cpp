/*
 * Holds waiting input in two streams: typed keys in order, and break pairs counted apart so that a
 * reader can take them first. A SIGINT joins that count only when TakeBreakKey runs; until then
 * KeyWaiting and BreakRequested see it through InterruptsWaiting.
 */
#include "platform/keyboard/key_queue.h"

#include <termios.h>
#include <unistd.h>

#include <deque>

#include "platform/runtime.h"
#include "platform/signal_wake.h"

namespace {

std::deque<KeyPair> typed;
std::deque<Translated> texts;  // one for each TextKey in `typed`, in its order
int breakPairs = 0;
bool breakRequested = false;

// A SIGINT is noted by its handler; here it becomes a request like any other.
void TakeSignalledBreaks() {
  for (int n = TakeInterrupts(); n > 0; --n) RaiseBreak();
}

}  // namespace

void QueueKey(KeyPair key) {
  typed.push_back(key);
}

void QueueText(const Translated& text) {
  texts.push_back(text);
  typed.push_back(TextKey);
}

Translated TakeQueuedText() {
  if (texts.empty()) return {};
  Translated text = std::move(texts.front());
  texts.pop_front();
  return text;
}

void QueueKeysFirst(const std::vector<KeyPair>& keys) {
  typed.insert(typed.begin(), keys.begin(), keys.end());
}

void RaiseBreak() {
  breakRequested = true;
  ++breakPairs;
}

std::optional<KeyPair> TakeBreakKey() {
  TakeSignalledBreaks();
  if (breakPairs == 0) return std::nullopt;
  // Only the pair is used up: breakRequested stays set, so BreakRequested still answers true after
  // the caller has read (0, 0).
  --breakPairs;
  return KeyPair{0, 0};
}

std::optional<KeyPair> TakeTypedKey() {
  if (typed.empty()) return std::nullopt;
  KeyPair key = typed.front();
  typed.pop_front();
  return key;
}

bool KeyWaiting() {
  return breakPairs > 0 || InterruptsWaiting() || !typed.empty();
}

bool ForgetBreak() {
  // Asked before the clearing below, which wipes both things the answer rests on.
  bool was = BreakRequested();
  TakeInterrupts();
  breakPairs = 0;
  breakRequested = false;
  return was;
}

void ResetKeyQueue() {
  ForgetBreak();
  typed.clear();
  texts.clear();
}

bool BreakRequested() {
  return breakRequested || InterruptsWaiting();
}

void ActOnBreak() {
  ResetKeyQueue();
  if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
  // Written raw, because ConsoleWrite checks for a break and a fresh SIGINT would enter this
  // function again.
  ConsoleWriteRaw("^C\r\n");
  EndProgram(255);
}
