// The monitor: a window on the desktop, or no window at all (headless).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Framebuffer;
class VideoBackend;

// Whether a window can be opened (a display is there); says why not on stderr once.
bool WindowAvailable();

// Shows the screen (in the host's window, unless headless); false when there is no display
// to open a window on. A display on which no window shows ends the run: exit code 1.
bool OpenVideo();
// Shows the screen on `monitor` instead, a monitor of the caller's own (one that draws
// in a terminal, a test's): it shows the picture alone, and supplies nothing else.
void OpenMonitor(std::unique_ptr<VideoBackend> monitor);
void CloseVideo();
// A monitor is open: the screen is shown, by the host's window or by a monitor of
// OpenMonitor's. Headless, none is.
bool MonitorOpen();
// The monitor open is the host's window, which supplies the keys, the bell's sound and
// the clipboard too (host.h).
bool HostWindowOpen();

// The window's title ("zylk3" until set), in UTF-8; headless, nothing shows it.
void SetWindowTitle(const std::string& title);

// Brings the monitor up to date with the framebuffer, if anything changed. The keyboard's
// read does it before every wait for a key.
void PresentScreen();

// A framebuffer as the bytes of a PNG (EGA palette), each of its pixels as `wide` by
// `tall` pixels; none when it cannot be encoded.
std::vector<std::uint8_t> EncodePicture(const Framebuffer& picture, int wide, int tall);
// A black-and-white picture as the bytes of a 1-bit grey PNG: `bits` holds its rows
// one after the other, (width + 7) / 8 bytes each, bit 7 of a byte the leftmost pixel,
// 0 black and 1 white; none when it cannot be encoded.
std::vector<std::uint8_t> EncodeBitmapPicture(std::span<const std::uint8_t> bits, int width,
                                              int height);
// The snapshot into `path`, or into the file ZYLK3_SNAPSHOT names when `path` is empty;
// says so on stderr when it cannot.
void TakeSnapshot(const std::string& path);
