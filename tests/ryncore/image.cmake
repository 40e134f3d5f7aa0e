# Images and sprites drawn from TGA files, read back from GL.
ryn_add_gtest(ryncore_image_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynimage_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
