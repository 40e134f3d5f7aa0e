# Overlay and input-capture hooks: a real window, pushed events and the fake input sources.
ryn_add_gtest(ryncore_overlay_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynoverlay_test.cpp
    LIBS RynCore SDL2::SDL2 X11::X11 OpenGL::GL
    DISPLAY)
