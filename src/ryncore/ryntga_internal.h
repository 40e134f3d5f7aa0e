// TGA reading and writing for the other RynCore modules (hidden).
#ifndef RYN_RYNCORE_TGA_INTERNAL_H
#define RYN_RYNCORE_TGA_INTERNAL_H

#include <cstdint>
#include <cstdio>

#include "ryncore.h"

namespace ryn::graphics {

// Opens the picture fileName (relative to the resource folder) for reading.
// One that cannot be opened is reported on standard error (its name, the path
// it resolved to, why), then fails the assertion "file!=NULL": null.
FILE* pictureOpen(const char* fileName);

// Reads a TGA file from the start of file, which stays open; image must be
// zeroed. As tgaRead after the open.
void tgaReadFrom(FILE* file, rynTgaImage* image);

// Fills image from the TGA file fileName (relative to the resource folder).
// A file that cannot be opened is reported on standard error (its name, the
// path it resolved to, why), then fails the assertion "file!=NULL". A file
// that cannot be read right leaves image without pixels: null pixels and
// width, height, bytesPerPixel and size 0. Otherwise pixels holds size
// bytes, bottom row first, red, green, blue (, alpha); the caller frees them
// with free().
void tgaRead(const char* fileName, rynTgaImage* image);

// Writes a 24-bit, bottom-up TGA file of width x height pixels given red,
// green, blue, bottom row first; the pixels are turned into blue, green, red
// in place. False when the file could not be opened or written whole.
bool tgaWrite(const char* fileName, int16_t width, int16_t height, uint8_t* pixels);

// The window's width x height pixels, red, green, blue, bottom row first,
// rows tightly packed; the caller frees them with free().
uint8_t* readScreen(int width, int height);

// The window's pixels as a TGA file; the writer's result.
bool tgaCaptureScreen(const char* fileName);

} // namespace ryn::graphics

#endif
