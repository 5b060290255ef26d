// Which graphics adapter the machine has, its mode, cell size, page length and colours.
#pragma once

// Registers the linked drivers and fonts; ends the run when one fails.
void RegisterLinkedGraphics();

// Detects the adapter, asks the page-size question on EGA and VGA, fixes the screen
// geometry and colours and switches to graphics.
void SelectGraphicsMode();
