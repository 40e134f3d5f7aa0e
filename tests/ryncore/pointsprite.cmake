# Point sprites: particles drawn as tinted, screen-aligned squares.
ryn_add_gtest(ryncore_pointsprite_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynpointsprite_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
