# Render targets: scenes drawn off-screen and back onto the window.
ryn_add_gtest(ryncore_rendertarget_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynrendertarget_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
