# Cameras: identifiers, setters and the view they load, read back from GL.
ryn_add_gtest(ryncore_camera_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryncamera_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
