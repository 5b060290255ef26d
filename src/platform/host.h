// What a host gives the program: every part that the desktop, the browser and a
// program that opens no window each provide in a way of their own, all declared here.
// Which file provides each part on each host is one table, HOST_PARTS in
// platform/CMakeLists.txt, which the build checks before it compiles anything.
//
// The monitor shows the screen. The host's window (the desktop's SDL window, the
// browser's page) is a monitor that supplies the keys, the bell's sound and the
// clipboard as well: while it is open (HostWindowOpen, video/video.h) they are its. Any
// other monitor (OpenMonitor, video/video.h: one that draws in a terminal, a test's)
// shows the picture alone: the keys then come from the key script or the terminal, the
// bell is the terminal's BEL and the clipboard the program's own.
//
// Whatever the monitor, the screen is presented before every wait for a key: the
// keyboard's read (ReadKeyCodes, keyboard/keyboard.h) does it, and a monitor only shows
// what Present hands it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Framebuffer;
struct KeyPair;  // keyboard/keyboard.h
struct Rect;     // video/framebuffer.h

// The monitor: shows the framebuffer, and carries no input of its own.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Shows the changed rectangles of `fb` (at least one).
  virtual void Present(const Framebuffer& fb, const std::vector<Rect>& changed) = 0;
  virtual void SetTitle(const std::string& title) = 0;
};
// The host's window; nullptr when none can be shown, which it says on stderr.
std::unique_ptr<VideoBackend> OpenWindowVideo();
bool DisplayAvailable();

// The key source: the host's key events, put through the key translator
// (keyboard/key_translator.h) into the keyboard buffer. The window supplies it.
//
// Takes in the host's key events, waiting up to timeoutMs for them (0: only those
// there already; -1: until one comes, or a second has gone).
void PumpHostKeys(int timeoutMs);
// Forgets a held Alt entry, a pause and a character waiting for its text.
void ResetHostKeys();

// The bell's sound: a short square-wave tone, which the console's bell
// (keyboard/console.h) rings while the window is open.
void SoundBeep();
// Lets the sound device go again.
void CloseBeep();

// The clipboard, as UTF-8 text: the window's while it is open, otherwise the program's
// own, so that copying and pasting still meet.
//
// False when the desktop would not take it.
bool PutClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none. Nothing at all when it holds something
// that does not come over: the window library takes no text of about 1 MB or more.
std::optional<std::string> ClipboardText();

// The printer sink: LPT1, where a print's bytes go as PrinterDevice
// (printer/printer.h) gathers them, a line at a time: on the desktop a file appended
// to or a pipe to a command for each print, in the browser a file of the page's folder
// and the print view.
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

// The terminal the program was started from, as the keyboard of the text phase (in the
// browser, the page's text screen). In the graphics phase it is the key source of a
// monitor that supplies none.
//
// Input has ended: stdin is not a terminal, or it was closed. Every read gives Enter.
bool TerminalInputEnded();
// One key, read raw (the terminal is in raw mode only meanwhile). Nothing when a
// signal cut the wait short (a break request is then in the buffer).
std::optional<KeyPair> TerminalReadKey();
// A line in the terminal's own cooked mode, with its own editing and echo; at most
// `room` characters are kept. A signal's break request ends the read early.
std::string TerminalReadLine(std::size_t room);
// Starts afresh with whatever stdin now is.
void ResetTerminalInput();
// Leaves the terminal in the mode it was found in.
void RestoreTerminal();

// The signals, and the waits they cut short: every blocking wait of the keyboard ends
// when a signal that the program handles arrives. No signal reaches a page.
//
// SIGINT becomes the break request, SIGTERM and SIGHUP a request to end, and SIGPIPE
// is ignored (a write to a closed pipe or a vanished terminal fails instead of ending
// the run). Safe to call again.
void InstallSignalHandlers();
// The signal (SIGTERM, SIGHUP) by which the system told the run to end, or 0. The
// handler only notes it and wakes the waits; the key reads end the run.
int TerminationSignal();
// How many handled signals have arrived so far.
unsigned SignalsSeen();
// SIGINTs not yet taken as break requests.
int TakeInterrupts();
bool InterruptsWaiting();
// Readable after a wake; Drain empties it again. For poll() beside other descriptors.
int WakeDescriptor();
void DrainWake();
// Blocks until a signal arrives after `seen` (a value of SignalsSeen()).
void WaitForSignal(unsigned seen);

// The snapshot: the screen written as a PNG, one pixel for each of its pixels; false
// when it cannot be.
bool WriteSnapshot(const std::string& path);

// What a file holds besides its bytes, owner and permission bits: extended attributes,
// its ACL among them, which a save that replaces the file must carry over.
//
// Puts the extended attributes of the file at `path` (its ACL too: system.posix_acl_access)
// on the open file `fd`. False when one of them cannot be, which the new file would lose.
bool CopyFileAttributes(const std::string& path, int fd);
