# The physics overlay: outlines read back as pixels from a Mesa context.
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
ryn_add_gtest(rynservices_physrenderer_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynphysrenderer_test.cpp
    LIBS RynServices RynCore RynUtil SDL2::SDL2 X11::X11 OpenGL::GL
    DISPLAY BATCHED)
