// The small picture of a document that a file manager shows in place of its icon.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/framebuffer.h"

// The page drawn on `screen` as black ink on white paper, each screen pixel
// `pixelShape` times as tall as it is wide, made small enough to fit `size` by `size`
// pixels (the longer side that long), each pixel as grey as the share of ink beneath
// it, and framed by a page edge of PageEdgeGrey one pixel wide. A PNG; none when it
// cannot be made.
constexpr int PageEdgeGrey = 0x99;
std::vector<std::uint8_t> ThumbnailPicture(const Framebuffer& screen, double pixelShape, int size);
