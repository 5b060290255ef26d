// What the hosts' key sources do with the key translator's word: its pairs go in the
// keyboard buffer, its break request is raised, its bell rings.
#pragma once

#include "platform/keyboard/key_translator.h"

void QueueTranslated(const Translated& keys);
