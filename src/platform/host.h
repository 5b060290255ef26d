// What a host gives the program: the parts that the desktop and the browser each
// provide in a way of their own. Each part names its two implementations: the
// desktop's (an SDL window, a sound device, a file or a command for the printer) and
// the web's (the page, through page.h). The build takes one set or the other
// (platform/CMakeLists.txt). Three more parts have a file a host behind a header of
// their room, as they serve the rooms alone: the terminal of the text phase
// (keyboard/terminal.h: terminal.cpp, terminal_web.cpp), the signals
// (signal_wake.h: signal_wake.cpp, signal_wake_web.cpp) and the snapshot's PNG
// (video/video.h: snapshot.cpp, snapshot_web.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Framebuffer;
struct Rect;

// The monitor: shows the framebuffer. video/video_window.cpp (an SDL window, which
// also hands the window's key events to the keyboard), video/video_web.cpp (the
// page's canvas). It carries no input.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Shows the changed rectangles of `fb` (at least one).
  virtual void Present(const Framebuffer& fb, const std::vector<Rect>& changed) = 0;
  virtual void SetTitle(const std::string& title) = 0;
};
// nullptr when no monitor can be opened.
std::unique_ptr<VideoBackend> OpenWindowVideo();
bool DisplayAvailable();

// The key source: the host's key events, put through the key translator
// (keyboard/key_translator.h) into the keyboard buffer. keyboard/keyboard_window.cpp,
// keyboard/keyboard_web.cpp.
//
// Takes in the host's key events, waiting up to timeoutMs for them (0: only those
// there already; -1: until one comes, or a second has gone).
void PumpHostKeys(int timeoutMs);
// Forgets a held Alt entry, a pause and a character waiting for its text.
void ResetHostKeys();

// The bell's sound: a short square-wave tone. desktop/beep.cpp (the sound device,
// where there is one), desktop/beep_web.cpp (the browser's audio). The console's
// bell (keyboard/console.h) rings it.
void SoundBeep();
// Lets the sound device go again.
void CloseBeep();

// The clipboard, as UTF-8 text. desktop/clipboard.cpp (the window's; without a window
// the program keeps one of its own, so copying and pasting still meet),
// desktop/clipboard_web.cpp (the browser's, or the program's own where the browser
// refuses it).
//
// False when the desktop would not take it.
bool PutClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none. Nothing at all when it holds something
// that does not come over: the window library takes no text of about 1 MB or more.
std::optional<std::string> ClipboardText();

// The printer sink: LPT1, where a print's bytes go as PrinterDevice
// (printer/printer.h) gathers them, a line at a time. printer/printer_sink.cpp (a
// file appended to, or a pipe to a command for each print), printer/printer_web.cpp
// (a file of the page's folder, stored whole at the print's end, and the print view).
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // False when the bytes could not go out; the rest of the print is then not sent.
  virtual bool Send(std::span<const std::uint8_t> bytes) = 0;
  // Ends a print: false when it did not all reach the printer.
  virtual bool EndPrint() = 0;
};
// Opens nothing yet: the sink opens its printer at the first bytes sent.
std::unique_ptr<PrinterSink> OpenPrinterSink();
