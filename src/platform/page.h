// The browser edition's page: what its script (web/page_library.js) does for the web
// backends. Calls marked "waits" let the browser run meanwhile (the program is
// suspended by Asyncify until the page answers).
#pragma once

#include <cstdint>

extern "C" {

// The monitor: graphics on (the canvas takes the place of the text screen), a changed
// rectangle of RGBA pixels (its rows `w` pixels long), graphics off.
void PageOpenScreen(int width, int height);
void PagePutPixels(const std::uint32_t* rgba, int x, int y, int w, int h);
void PageCloseScreen();
// The window's title, in UTF-8: the page's.
void PageSetTitle(const char* title);
// Writes the screen as a PNG file of that path; 0 when it could not. Waits.
int PageWriteScreenPicture(const char* path);

// Waits until the page has a key event or timeoutMs have passed (-1: no limit).
void PageWaitForKeys(int timeoutMs);
// The next key event as PageKeyEvent packs it (keyboard_web.h), or -1 when there is
// none.
int PageTakeKey();
// The text of the key event just taken, when it has the Text bit: as UTF-8, a string
// to free(), of `length` bytes (it may hold a NUL). Two kinds of event carry one:
// - a key whose character is one that is not plain ASCII (a Cyrillic layout's letter):
//   the key's position and modifiers as always, and that character as its text;
// - text that comes with no key at all (an input method's or a phone keyboard's
//   `insertText`, a composition's end): position 0, no modifiers, the text whole.
//   The program types it as Shift+F12's paste does: each ASCII character by the US key
//   that types it, any other by the key whose glyph shows it, a line end as Enter, and
//   for what no key types, or a line cannot take, one bell for the text. To hand such
//   text over, the page queues it among its key events as one event (keys.js:
//   `typeText`, which the screen's input of typing.js calls).
char* PageTakeText(int* length);

// The bell.
void PageBeep();

// The browser's clipboard, as UTF-8 text. Reading it waits; it gives a string to
// free(), or null when the browser refused.
void PagePutClipboard(const char* text);
char* PageClipboardText();

// A finished print, number `print` of the run (from 1), laid out on one paper: it comes
// once for "letter" and once for "a4", so that the page can show either. Its pages are of
// `width` by `height` dots: rows of (width + 7) / 8 bytes, bit 7 of a byte the leftmost
// dot, a set bit a struck dot; `height` rows after each other for each page. `places`
// holds three numbers a page: the scale, left and top (in inches) that put its ink on
// the sheet. `stream` is the print's `size` bytes, of which the page makes its PDF.
void PageShowPrint(int print, const char* paper, const std::uint8_t* dots, int width, int height,
                   const double* places, int pages, const std::uint8_t* stream, int size);
}
