/*
 * Queues the pairs in order, then raises the break, then sounds the bell.
 */
#include "platform/keyboard/translated_keys.h"

#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"

void QueueTranslated(const Translated& keys) {
  for (KeyPair key : keys.Pairs) QueueKey(key);
  if (keys.Break) RaiseBreak();
  if (keys.Bell) Beep();
}
