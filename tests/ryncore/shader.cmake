# GLSL programs: what they draw, uniforms reaching them, and their failures.
ryn_add_gtest(ryncore_shader_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynshader_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
