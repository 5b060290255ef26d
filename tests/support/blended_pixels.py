#!/usr/bin/env python3
"""Counts the lit pixels of a picture and those of them that blend two colours.

usage: blended_pixels.py PICTURE [X Y WIDTH HEIGHT]

PICTURE is a binary PPM (grim -t ppm) or an X window dump (xwd). A lit pixel is any
but black; a blended one is lit and none of the 16 colours the screen has, so that
it can only be a mix of two. Prints "LIT BLENDED" for the whole picture, or for the
rectangle given.
"""
import struct
import sys

PALETTE = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}


def read_ppm(data):
    # P6, then width, height and the maximum, each after white space; then the pixels.
    fields, at = [], 2
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[at:end]))
        at = end
    width, height, maximum = fields
    if maximum != 255:
        sys.exit(f"a PPM of maximum {maximum}, not 255")
    pixels = data[at + 1:]

    def rgb(x, y):
        i = (y * width + x) * 3
        return pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]
    return width, height, rgb


def read_xwd(data):
    # The header is 25 big-endian words; the window's name and the colour map follow it.
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits, stride = header[7], header[11], header[12]
    red, green, blue = header[14:17]
    colours = header[19]
    if bits != 32:
        sys.exit(f"a window dump of {bits} bits a pixel, not 32")
    pixels = data[size + colours * 12:]
    order = "<I" if byte_order == 0 else ">I"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def rgb(x, y):
        (value,) = struct.unpack_from(order, pixels, y * stride + x * 4)
        return channel(value, red) << 16 | channel(value, green) << 8 | channel(value, blue)
    return width, height, rgb


def main():
    data = open(sys.argv[1], "rb").read()
    width, height, rgb = (read_ppm if data[:2] == b"P6" else read_xwd)(data)
    x0, y0, w, h = (int(a) for a in sys.argv[2:6]) if len(sys.argv) == 6 else (0, 0, width, height)
    lit = blended = 0
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            pixel = rgb(x, y)
            if pixel:
                lit += 1
                blended += pixel not in PALETTE
    print(lit, blended)


main()
