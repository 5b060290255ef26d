// The monitor: a window on the desktop, or no window at all (headless).
#pragma once

#include <string>

// Whether a window can be opened (a display is there); says why not on stderr once.
bool WindowAvailable();

// Shows a screen of the given size; false when no window can be opened.
bool OpenVideo(int width, int height);
void CloseVideo();
bool VideoIsWindow();

// Brings the window up to date with the framebuffer, if anything changed.
void PresentScreen();

// The window's events, waited for up to timeoutMs (-1: until one comes). Keys go to
// the keyboard queue. False when there is no window.
bool PumpWindowEvents(int timeoutMs);

// Writes the framebuffer as a PNG (EGA palette); false when it cannot.
bool WriteSnapshot(const std::string& path);
// The snapshot that ZYLK3_SNAPSHOT asks for, if graphics was switched on.
void WriteSnapshotSetting();
