// Reads back what the game shows in its window.
#ifndef VESK_TESTS_PIXELS_H
#define VESK_TESTS_PIXELS_H

#include <GL/gl.h>

#include "ryncore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veskTest {

// RGB pixels of a rectangle in screen coordinates (y up, 1024 x 768) as shown
// in the window: the world target is stretched 800 pixels high over the
// 768-pixel window, so screen y maps to window y * 800 / 768.
inline std::vector<uint8_t> readScreenRect(float x, float y, float w, float h) {
    const int wx = static_cast<int>(x);
    const int wy = static_cast<int>(y * 800.0f / 768.0f + 0.5f);
    const int ww = static_cast<int>(w);
    const int wh = static_cast<int>((y + h) * 800.0f / 768.0f + 0.5f) - wy;
    std::vector<uint8_t> rgb(static_cast<size_t>(ww) * wh * 3);
    rynGraphicsFlush(); // the game batches: draw what is pending first
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(wx, wy, ww, wh, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

} // namespace veskTest

#endif
