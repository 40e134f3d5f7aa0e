# Graphics tests: pixels read back from a Mesa context on the test X server.
ryn_add_gtest(ryncore_graphics_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryngraphics_test.cpp
    LIBS RynCore SDL2::SDL2 X11::X11 OpenGL::GL OpenGL::GLU
    DISPLAY)
