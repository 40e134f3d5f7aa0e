// PNG, JPEG and WebP pictures decoded through SDL2_image into the TGA reader's
// layout, the choice of reader by a file's first bytes, and PNG screenshots.
#include "ryncore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// After <cstdio>: the header uses FILE without including it.
#include <jerror.h>
#include <jpeglib.h>

#include "ryncore/rynpicture_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

using ryn::graphics::PictureFormat;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Enough for every signature, and for the TGA header the record keeps.
constexpr size_t kLeadBytes = 18;

struct State {
    int64_t maxPixels = ryn::graphics::kDefaultMaxPicturePixels;
} state;

const char* formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::Webp:
        return "WebP";
    case PictureFormat::Tga:
        break;
    }
    return "TGA";
}

// Up to count bytes from offset; how many arrived.
size_t readAt(FILE* file, long offset, uint8_t* out, size_t count) {
    if (std::fseek(file, offset, SEEK_SET) != 0) {
        return 0;
    }
    return std::fread(out, 1, count, file);
}

uint32_t bigEndian16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}

uint32_t bigEndian32(const uint8_t* p) {
    return bigEndian16(p) << 16 | bigEndian16(p + 2);
}

uint32_t littleEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// The IHDR chunk comes first, right after the signature.
bool pngSize(FILE* file, int64_t* width, int64_t* height) {
    uint8_t b[24];
    if (readAt(file, 0, b, sizeof b) != sizeof b || std::memcmp(b + 12, "IHDR", 4) != 0) {
        return false;
    }
    *width = bigEndian32(b + 16);
    *height = bigEndian32(b + 20);
    return true;
}

// Every chunk lies inside the file, up to the closing IEND. The decoder's
// reads are not told of the file's end: a chunk length running past it would
// have libpng read and checksum nothing for up to 2 GB, for minutes.
bool pngWhole(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    for (long at = 8; size >= 0;) {
        uint8_t chunk[8];
        if (readAt(file, at, chunk, sizeof chunk) != sizeof chunk) {
            return false;
        }
        // Length, type, data, checksum.
        const int64_t length = bigEndian32(chunk);
        if (at + 12 + length > size) {
            return false;
        }
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            return true;
        }
        at += static_cast<long>(12 + length);
    }
    return false;
}

// RIFF header, then the first chunk: a lossy frame ("VP8 "), a lossless one
// ("VP8L") or the extended header ("VP8X") with the canvas size.
bool webpSize(FILE* file, int64_t* width, int64_t* height) {
    uint8_t b[30];
    const size_t got = readAt(file, 0, b, sizeof b);
    if (got >= 30 && std::memcmp(b + 12, "VP8 ", 4) == 0) {
        // A key frame (bit 0 of the frame tag clear) with its start code; the
        // two top bits of each size are a scale, not part of it.
        if ((b[20] & 1) != 0 || b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) {
            return false;
        }
        *width = littleEndian(b + 26, 2) & 0x3FFF;
        *height = littleEndian(b + 28, 2) & 0x3FFF;
        return true;
    }
    if (got >= 25 && std::memcmp(b + 12, "VP8L", 4) == 0) {
        if (b[20] != 0x2F) {
            return false;
        }
        const uint32_t bits = littleEndian(b + 21, 4);
        *width = (bits & 0x3FFF) + 1;
        *height = (bits >> 14 & 0x3FFF) + 1;
        return true;
    }
    if (got >= 30 && std::memcmp(b + 12, "VP8X", 4) == 0) {
        *width = static_cast<int64_t>(littleEndian(b + 24, 3)) + 1;
        *height = static_cast<int64_t>(littleEndian(b + 27, 3)) + 1;
        return true;
    }
    return false;
}

// Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 (reserved)
// and CC (arithmetic conditioning).
bool isFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from the start-of-image marker to the frame header.
// Anything else than a marker where one belongs is refused, so the frame
// found is the one the decoder finds.
bool jpegSize(FILE* file, int64_t* width, int64_t* height, long* frameAt = nullptr) {
    long at = 2;
    for (;;) {
        uint8_t b[7];
        if (readAt(file, at, b, 1) != 1 || b[0] != 0xFF) {
            return false;
        }
        // Any number of fill bytes may stand before the marker code.
        do {
            ++at;
            if (readAt(file, at, b, 1) != 1) {
                return false;
            }
        } while (b[0] == 0xFF);
        const uint8_t marker = b[0];
        ++at;
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        if (standalone) {
            continue;
        }
        // The image data or its end, and no frame header before them.
        if (marker == 0xDA || marker == 0xD9 || marker == 0x00) {
            return false;
        }
        if (readAt(file, at, b, 2) != 2) {
            return false;
        }
        const long length = static_cast<long>(bigEndian16(b));
        if (length < 2) {
            return false;
        }
        if (isFrameHeader(marker)) {
            // Length, precision, height, width.
            if (length < 8 || readAt(file, at, b, 7) != 7) {
                return false;
            }
            *height = bigEndian16(b + 3);
            *width = bigEndian16(b + 5);
            if (frameAt != nullptr) {
                *frameAt = at;
            }
            return true;
        }
        at += length;
    }
}

// The decoder fills a JPEG file that ends early with grey and takes it; its
// end-of-image marker tells one cut short. Past the frame header a 0xFF byte
// of the image data is followed by 0, so 0xFF 0xD9 is only that marker.
bool jpegEnds(FILE* file) {
    int64_t width = 0;
    int64_t height = 0;
    long at = 0;
    if (!jpegSize(file, &width, &height, &at) || std::fseek(file, at, SEEK_SET) != 0) {
        return false;
    }
    uint8_t chunk[65536];
    bool afterFF = false;
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        for (size_t i = 0; i < got; ++i) {
            if (afterFF && chunk[i] == 0xD9) {
                return true;
            }
            afterFF = chunk[i] == 0xFF;
        }
    }
    return false;
}

// libjpeg's reports during the check below: an error ends it; the first
// warning that data is missing is kept.
struct JpegReports {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
    bool missing = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void jpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegReports*>(info->err)->failed, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    auto* reports = reinterpret_cast<JpegReports*>(info->err);
    const int code = info->err->msg_code;
    if (level < 0 && !reports->missing && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        reports->missing = true;
        info->err->format_message(info, reports->message);
    }
}

// The decoder fills image data that ends before the picture does with grey,
// warns, and SDL_image takes the picture: a few hundred bytes can claim
// millions of pixels that way. A pass at an eighth of the size (all the
// image data read, an eighth of the rows made) hears the warning first.
// False, with libjpeg's words, when data is missing; a file libjpeg refuses
// outright is left to the decoder's own report.
bool jpegHasItsData(FILE* file, char (&why)[JMSG_LENGTH_MAX]) {
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return true;
    }
    jpeg_decompress_struct info;
    JpegReports reports;
    info.err = jpeg_std_error(&reports.manager);
    reports.manager.error_exit = jpegError;
    reports.manager.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    std::vector<JSAMPLE> row;
    if (setjmp(reports.failed) == 0) {
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 8;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&info);
        row.resize(static_cast<size_t>(info.output_width) * info.output_components);
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height && !reports.missing) {
            jpeg_read_scanlines(&info, rows, 1);
        }
    }
    jpeg_destroy_decompress(&info);
    std::memcpy(why, reports.message, sizeof why);
    return !reports.missing;
}

bool endsWith(const char* text, const char* suffix) {
    const size_t length = std::strlen(text);
    const size_t n = std::strlen(suffix);
    if (length < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char c = text[length - n + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Names that say the file is a PNG, JPEG or WebP picture.
bool namedAsOtherFormat(const char* fileName) {
    for (const char* suffix : {".png", ".jpg", ".jpeg", ".webp"}) {
        if (endsWith(fileName, suffix)) {
            return true;
        }
    }
    return false;
}

void refuse(const char* fileName, const char* reason) {
    std::fprintf(stderr, "Cannot read the picture \"%s\": %s\n", fileName, reason);
    std::fflush(stderr);
}

bool hasAlpha(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (SDL_ISPIXELFORMAT_ALPHA(format->format) || format->Amask != 0 ||
        SDL_HasColorKey(const_cast<SDL_Surface*>(surface))) {
        return true;
    }
    if (format->palette != nullptr) {
        for (int i = 0; i < format->palette->ncolors; ++i) {
            if (format->palette->colors[i].a != 255) {
                return true;
            }
        }
    }
    return false;
}

// Red, green, blue (, alpha) bytes, bottom row first: the TGA reader's
// layout, so both draw alike. Null when SDL cannot convert or memory is short.
uint8_t* bottomUpPixels(SDL_Surface* decoded, int bytesPerPixel) {
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(
        decoded, bytesPerPixel == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    if (surface == nullptr) {
        return nullptr;
    }
    const size_t row = static_cast<size_t>(surface->w) * static_cast<size_t>(bytesPerPixel);
    const size_t height = static_cast<size_t>(surface->h);
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(row * height));
    if (pixels != nullptr && SDL_LockSurface(surface) == 0) {
        const uint8_t* top = static_cast<const uint8_t*>(surface->pixels);
        for (size_t y = 0; y < height; ++y) {
            std::memcpy(pixels + row * y,
                        top + static_cast<size_t>(surface->pitch) * (height - 1 - y), row);
        }
        SDL_UnlockSurface(surface);
    } else {
        std::free(pixels);
        pixels = nullptr;
    }
    SDL_FreeSurface(surface);
    return pixels;
}

SDL_Surface* decode(FILE* file, PictureFormat format) {
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_FALSE);
    if (source == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    switch (format) {
    case PictureFormat::Png:
        surface = IMG_LoadPNG_RW(source);
        break;
    case PictureFormat::Jpeg:
        surface = IMG_LoadJPG_RW(source);
        break;
    case PictureFormat::Webp:
        surface = IMG_LoadWEBP_RW(source);
        break;
    case PictureFormat::Tga:
        break;
    }
    SDL_RWclose(source); // the file stays open: its owner closes it
    return surface;
}

// Reads a PNG, JPEG or WebP file into image, or says on standard error why not.
void readOther(const char* fileName, FILE* file, PictureFormat format, rynTgaImage* image) {
    const char* name = formatName(format);
    char reason[256];
    int64_t width = 0;
    int64_t height = 0;
    if (!ryn::graphics::pictureHeaderSize(file, format, &width, &height) || width <= 0 ||
        height <= 0) {
        std::snprintf(reason, sizeof reason, "its %s header is cut short or damaged", name);
        refuse(fileName, reason);
        return;
    }
    if (width > ryn::graphics::kMaxPictureSide || height > ryn::graphics::kMaxPictureSide ||
        width * height > state.maxPixels) {
        std::snprintf(reason, sizeof reason,
                      "its %s header claims %lld x %lld pixels, more than the %d on a side and "
                      "%lld in all that a picture may have (rynGraphicsSetMaxPicturePixels "
                      "raises the second)",
                      name, static_cast<long long>(width), static_cast<long long>(height),
                      ryn::graphics::kMaxPictureSide, static_cast<long long>(state.maxPixels));
        refuse(fileName, reason);
        return;
    }
    if ((format == PictureFormat::Jpeg && !jpegEnds(file)) ||
        (format == PictureFormat::Png && !pngWhole(file))) {
        std::snprintf(reason, sizeof reason, "its %s data is cut short", name);
        refuse(fileName, reason);
        return;
    }
    char missing[JMSG_LENGTH_MAX];
    if (format == PictureFormat::Jpeg && !jpegHasItsData(file, missing)) {
        std::snprintf(reason, sizeof reason, "its JPEG data is cut short (libjpeg: %s)", missing);
        refuse(fileName, reason);
        return;
    }
    SDL_Surface* decoded = decode(file, format);
    if (decoded == nullptr) {
        std::snprintf(reason, sizeof reason, "the %s decoder refused it (%s)", name,
                      IMG_GetError());
        refuse(fileName, reason);
        return;
    }
    // The decoder read the sizes the header gave; checked again all the same,
    // as nothing larger may reach the record.
    if (decoded->w != width || decoded->h != height) {
        std::snprintf(reason, sizeof reason,
                      "its %s header claims %lld x %lld pixels but it decodes to %d x %d", name,
                      static_cast<long long>(width), static_cast<long long>(height), decoded->w,
                      decoded->h);
        refuse(fileName, reason);
        SDL_FreeSurface(decoded);
        return;
    }
    const int bytesPerPixel = hasAlpha(decoded) ? 4 : 3;
    uint8_t* pixels = bottomUpPixels(decoded, bytesPerPixel);
    SDL_FreeSurface(decoded);
    if (pixels == nullptr) {
        std::snprintf(reason, sizeof reason, "its %s pixels could not be converted (%s)", name,
                      SDL_GetError());
        refuse(fileName, reason);
        return;
    }
    image->width = static_cast<int32_t>(width);
    image->height = static_cast<int32_t>(height);
    image->bytesPerPixel = bytesPerPixel;
    image->size = static_cast<int32_t>(width * height * bytesPerPixel);
    image->pixels = pixels;
}

} // namespace

namespace ryn::graphics {

int64_t maxPicturePixels() {
    return state.maxPixels;
}

PictureFormat pictureFormatOf(const uint8_t* bytes, size_t size) {
    if (size >= sizeof kPngSignature &&
        std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) {
        return PictureFormat::Png;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return PictureFormat::Jpeg;
    }
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "WEBP", 4) == 0) {
        return PictureFormat::Webp;
    }
    // No readable TGA file starts like these: its image type (byte 2) is 2.
    return PictureFormat::Tga;
}

bool pictureHeaderSize(FILE* file, PictureFormat format, int64_t* width, int64_t* height) {
    switch (format) {
    case PictureFormat::Png:
        return pngSize(file, width, height);
    case PictureFormat::Jpeg:
        return jpegSize(file, width, height);
    case PictureFormat::Webp:
        return webpSize(file, width, height);
    case PictureFormat::Tga:
        break;
    }
    return false;
}

void pictureRead(const char* fileName, rynTgaImage* image) {
    std::memset(image, 0, sizeof *image);
    FILE* file = pictureOpen(fileName);
    if (file == nullptr) {
        return;
    }
    uint8_t lead[kLeadBytes];
    const size_t got = std::fread(lead, 1, sizeof lead, file);
    const PictureFormat format = pictureFormatOf(lead, got);
    if (format == PictureFormat::Tga) {
        if (std::fseek(file, 0, SEEK_SET) == 0) {
            tgaReadFrom(file, image);
        }
        // A bad TGA is named too: the caller only sees a picture without pixels.
        if (image->pixels == nullptr) {
            refuse(fileName,
                   namedAsOtherFormat(fileName)
                       ? "it is no PNG, JPEG or WebP picture, nor a TGA file the reader takes"
                       : "it is no uncompressed TGA file of 24 or 32 bits a pixel, or "
                         "it is cut short");
        }
    } else {
        // The record keeps the first bytes as read, whatever the format.
        std::memcpy(image->header, lead, sizeof image->header);
        std::memcpy(image->dimensions, lead + sizeof image->header, sizeof image->dimensions);
        readOther(fileName, file, format, image);
    }
    std::fclose(file);
}

bool isPictureName(const char* name) {
    return name != nullptr && (endsWith(name, ".tga") || namedAsOtherFormat(name));
}

bool isPngName(const char* fileName) {
    return fileName != nullptr && endsWith(fileName, ".png");
}

bool pngCaptureScreen(const char* fileName) {
    const int width = rynWindowGetWidth();
    const int height = rynWindowGetHeight();
    // A PNG file cannot hold an empty picture.
    if (width <= 0 || height <= 0) {
        return false;
    }
    uint8_t* pixels = readScreen(width, height);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        std::free(pixels);
        return false;
    }
    // GL gives the bottom row first; PNG starts at the top.
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                        static_cast<size_t>(surface->pitch) * static_cast<size_t>(y),
                    pixels + row * static_cast<size_t>(height - 1 - y), row);
    }
    std::free(pixels);
    bool written = false;
    if (FILE* file = rynFileSystemOpenFile(fileName, "wb")) {
        SDL_RWops* target = SDL_RWFromFP(file, SDL_FALSE);
        written = target != nullptr && IMG_SavePNG_RW(surface, target, 1) == 0;
        // A full disk must not pass for a written screenshot.
        written = std::fclose(file) == 0 && written;
    }
    SDL_FreeSurface(surface);
    return written;
}

} // namespace ryn::graphics

extern "C" void rynGraphicsSetMaxPicturePixels(int32_t pixels) {
    state.maxPixels = std::clamp<int64_t>(pixels, 1, ryn::graphics::kMostPicturePixels);
}
