# Bitmap fonts: glyph cells, advances and placement read back as pixels.
ryn_add_gtest(ryncore_font_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynfont_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
