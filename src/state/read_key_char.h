// The editor's character read. Its other read, the key pair of the edit loop, is the
// BIOS's own: ReadKeyCodes of platform/keyboard/keyboard.h.
#pragma once

#include <cstdint>

#include "platform/keyboard/keyboard.h"

// One character without echo; an extended key gives 0 (3 for the pair 0, 0) and then
// its scan code on the next call.
std::uint8_t ReadKeyChar();
