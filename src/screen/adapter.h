// Which graphics adapter the machine has, its mode, cell size, page length and colours.
#pragma once

#include <cstdint>

// Registers the linked drivers and fonts; ends the run when one fails.
void RegisterLinkedGraphics();

// The mode, cell size and colours of the adapter's 16-line page; false when no driver
// of ours serves that adapter.
bool UseAdapterSettings(std::int16_t driver);
// The 32-line page of EGA and VGA: the second mode, the lower rows 16 rows down (and on
// EGA the cursor in light red).
void UseThirtyTwoLines();

// Detects the adapter, asks the page-size question on EGA and VGA, fixes the screen
// geometry and colours and switches to graphics.
void SelectGraphicsMode();
