// A small BGI-style graphics library on an indexed-colour framebuffer.
// Colour numbers are 0..15 (0..1 in the two-colour modes); every operation clips at
// the screen's edges.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Driver codes as DetectGraph reports them; 0 or below means no graphics hardware.
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMono = 5;
constexpr int IBM8514 = 6;
constexpr int HercMono = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;

// The result codes of the library calls that have one.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;
constexpr int grInvalidDriver = -4;
constexpr int grInvalidMode = -10;
constexpr int grInvalidFont = -11;

enum PutOp { CopyPut = 0, XORPut = 1, OrPut = 2 };

// The two fonts the program writes in; the other stroked fonts are registered only.
constexpr int DefaultFont = 0;
constexpr int SmallFont = 2;

// A saved rectangle: width - 1 and height - 1 (16 bits each, low byte first), then one
// byte a pixel, row by row.
using ImageBuffer = std::vector<std::uint8_t>;

// The drivers and fonts that the program links in and registers from memory.
enum class LinkedImage {
  CGADriver,
  EGAVGADriver,
  HercDriver,
  GothicFont,
  SansSerifFont,
  SmallFont,
  TriplexFont
};
int RegisterBGIdriver(LinkedImage image);
int RegisterBGIfont(LinkedImage image);

void DetectGraph(std::int16_t& driver, std::int16_t& mode);
void InitGraph(std::int16_t driver, std::int16_t mode);
void CloseGraph();

void ClearDevice();
void SetColor(int colour);
int GetColor();

void PutPixel(int x, int y, int colour);
void Line(int x1, int y1, int x2, int y2);

void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();

// Text always runs left to right: the program asks for no other direction.
void SetTextStyle(int font, int size);
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
// A character made of dots, drawn as a character of the small font at its size at the
// graphics position, which moves on behind it: a column of `columns` to each unit of the
// font's grid, bit 7 of each on the top row of the capitals down to bit 0, in the
// current colour (the dots without ink are left as they are).
void OutDots(std::span<const std::uint8_t> columns);

std::uint16_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, ImageBuffer& image);
void PutImage(int x, int y, const ImageBuffer& image, PutOp op);
