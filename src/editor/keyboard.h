// The editor's two keyboard reads.
#pragma once

#include <cstdint>

#include "platform/keyboard/keyboard.h"

// One key press as the BIOS gives it: scan code and ASCII code. Nothing is echoed.
KeyPair ReadKeyCodes();

// One character without echo; an extended key gives 0 (3 for the pair 0, 0) and then
// its scan code on the next call.
std::uint8_t ReadKeyChar();
