// The monitor: a window on the desktop, or no window at all (headless).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Framebuffer;

// Whether a window can be opened (a display is there); says why not on stderr once.
bool WindowAvailable();

// Shows the screen (in the window, unless headless); false when no window can be opened.
bool OpenVideo();
void CloseVideo();
bool VideoIsWindow();

// The window's title ("zylk3" until set), in UTF-8; headless, nothing shows it.
void SetWindowTitle(const std::string& title);

// Brings the window up to date with the framebuffer, if anything changed.
void PresentScreen();

// A framebuffer as the bytes of a PNG (EGA palette), each of its pixels as `wide` by
// `tall` pixels; none when it cannot be encoded.
std::vector<std::uint8_t> EncodePicture(const Framebuffer& picture, int wide, int tall);
// A black-and-white picture as the bytes of a 1-bit grey PNG: `bits` holds its rows
// one after the other, (width + 7) / 8 bytes each, bit 7 of a byte the leftmost pixel,
// 0 black and 1 white; none when it cannot be encoded.
std::vector<std::uint8_t> EncodeBitmapPicture(std::span<const std::uint8_t> bits, int width,
                                              int height);
// Writes the screen as a PNG, one pixel for each of its pixels; false when it cannot.
bool WriteSnapshot(const std::string& path);
// The snapshot into `path`, or into the file ZYLK3_SNAPSHOT names when `path` is empty;
// says so on stderr when it cannot.
void TakeSnapshot(const std::string& path);
