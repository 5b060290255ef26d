// The bell in the window: a short square-wave tone, when there is a sound device.
#pragma once

void SoundBeep();
// Lets the sound device go again.
void CloseBeep();
