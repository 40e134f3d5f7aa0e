# Primitives: vertices caught in GL feedback mode, coverage read back as pixels.
ryn_add_gtest(ryncore_primitive_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynprimitive_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
