# TGA reading through the image buffer (no display), and screenshots (display).
ryn_add_gtest(ryncore_tga_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryntga_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL)
ryn_add_gtest(ryncore_capture_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryncapture_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY)
# PNG, JPEG and WebP pictures through the image buffer (no display).
ryn_add_gtest(ryncore_picture_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynpicture_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL)
