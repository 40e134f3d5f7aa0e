# The physics overlay: outlines read back as pixels from a Mesa context.
ryn_add_gtest(rynservices_physrenderer_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynphysrenderer_test.cpp
    LIBS RynServices RynCore RynUtil SDL2::SDL2 X11::X11 OpenGL::GL
    DISPLAY BATCHED)
