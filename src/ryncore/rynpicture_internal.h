// Pictures of any format for the other RynCore modules (hidden): PNG, JPEG and
// WebP through SDL2_image, TGA through its own reader, and PNG screenshots.
#ifndef RYN_RYNCORE_PICTURE_INTERNAL_H
#define RYN_RYNCORE_PICTURE_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ryncore.h"

namespace ryn::graphics {

// The largest picture read, checked against the header before decoding: a few
// bytes can claim gigabytes of pixels. 16384 on a side is the largest texture
// common GL drivers take (llvmpipe's too). The pixel budget starts at 16 Mi
// (4096 x 4096, 64 MB as RGBA; a decoder may hold three times that while
// converting) and rynGraphicsSetMaxPicturePixels moves it, up to the whole
// 16384 x 16384.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMostPicturePixels = static_cast<int64_t>(kMaxPictureSide) * kMaxPictureSide;
#ifdef RYN_FUZZ_MAX_PICTURE_PIXELS
// The fuzz targets take less, or every run would fill hundreds of megabytes.
constexpr int64_t kDefaultMaxPicturePixels = RYN_FUZZ_MAX_PICTURE_PIXELS;
#else
constexpr int64_t kDefaultMaxPicturePixels = 16LL * 1024 * 1024;
#endif

// The pixel budget in force.
int64_t maxPicturePixels();

// Numbered: the fuzz targets pick theirs by number.
enum class PictureFormat { Tga = 0, Png = 1, Jpeg = 2, Webp = 3 };

// The format the first bytes of a file announce. TGA has no signature: it is
// whatever is no other format.
PictureFormat pictureFormatOf(const uint8_t* bytes, size_t size);

// The width and height the header of a PNG, JPEG or WebP file at the start of
// file claims, read without decoding (a JPEG's markers are walked to its frame
// header). False when the header is cut short or malformed. Leaves the read
// position anywhere.
bool pictureHeaderSize(FILE* file, PictureFormat format, int64_t* width, int64_t* height);

// Fills image from fileName, a PNG, JPEG, WebP or TGA file told apart by its
// content, not its name; the layout is the TGA reader's (bottom row first;
// red, green, blue, and alpha when the picture has any, else 3 bytes a pixel).
// A file that cannot be opened is handled as by tgaRead. A PNG, JPEG or WebP
// file that is damaged, cut short, or larger than the limits above is named on
// standard error with the reason and leaves image without pixels, as does a
// file named .png, .jpg, .jpeg or .webp that is none of them nor a TGA file
// the reader takes. A bad file named otherwise is rejected silently, as the
// TGA reader always did.
void pictureRead(const char* fileName, rynTgaImage* image);

// True when name ends in ".tga", ".png", ".jpg", ".jpeg" or ".webp", in any
// letter case: the files a sprite folder takes as frames.
bool isPictureName(const char* name);

// True when fileName ends in ".png", in any letter case.
bool isPngName(const char* fileName);

// The window's pixels as a 24-bit PNG file named relative to the resource
// folder; false when it cannot be written whole (or the window has no pixels).
bool pngCaptureScreen(const char* fileName);

} // namespace ryn::graphics

#endif
