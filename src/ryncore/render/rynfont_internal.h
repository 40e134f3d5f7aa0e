// Start and stop of the font registry, for the graphics core (hidden).
#ifndef RYN_RYNCORE_FONT_INTERNAL_H
#define RYN_RYNCORE_FONT_INTERNAL_H

namespace ryn::graphics {

// Opens the font registry (rynGraphicsInit); releases it with every font
// still listed (rynGraphicsDeInit). A second release does nothing.
void fontsInit();
void fontsDeInit();

} // namespace ryn::graphics

#endif
