// TrueType fonts for the font registry (hidden): a FreeType face, its glyphs
// rasterised on first use into a growing atlas, and UTF-8 text laid out and
// drawn with it.
#ifndef RYN_RYNCORE_FONTTTF_INTERNAL_H
#define RYN_RYNCORE_FONTTTF_INTERNAL_H

#include <cstddef>

namespace ryn::graphics {

struct TtfFont;

// At most this many characters of a text are drawn or measured.
constexpr size_t kTtfMaxCharacters = 255;
// Bytes that always hold kTtfMaxCharacters characters (four bytes at most
// each) and the terminator: a text formatted into a buffer this size and cut
// there still has its first kTtfMaxCharacters characters whole.
constexpr size_t kTtfTextBytes = 4 * kTtfMaxCharacters + 1;

// Reads the font file through the engine's file system and sets the face up
// so that one line (ascender to descender) is pixelHeight pixels high. Never
// null: a file that is missing, not a font, or a pixelHeight that is not
// above 0 gives a font that draws nothing, after a line on standard error
// naming the file. The name is copied.
TtfFont* ttfLoad(const char* fileName, float pixelHeight);
// Frees the font and its atlas texture. With keepTexture the texture is left
// to the GL context, which is about to go.
void ttfFree(TtfFont* font, bool keepTexture);

// True for a font loaded from that name at that height.
bool ttfIs(const TtfFont* font, const char* fileName, float pixelHeight);

// Draws the first kTtfMaxCharacters characters of the UTF-8 text (length
// bytes), in either renderer mode, with the bitmap fonts' placement rules.
void ttfDraw(TtfFont* font, const char* text, size_t length, float size, float x, float y,
             float rotation);

// How far the pen moves over the same characters at that size.
float ttfTextWidth(TtfFont* font, const char* text, size_t length, float size);

} // namespace ryn::graphics

#endif
