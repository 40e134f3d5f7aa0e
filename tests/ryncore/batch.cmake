# The renderer's two modes: the GL state each leaves, a game's own GL after a
# flush, and batched scenes read back against the default mode.
ryn_add_gtest(ryncore_batch_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynbatch_test.cpp
    LIBS RynCore RynUtil SDL2::SDL2 OpenGL::GL
    DISPLAY)
