# TrueType fonts: UTF-8 text in DejaVu Sans read back as pixels in both
# renderer modes, and the UTF-8 decoder on its own (no display, so the
# sanitizer pass runs it).
if(NOT RSCGEN_FONT_DIR)
    set(RSCGEN_FONT_DIR /usr/share/fonts/truetype/dejavu)
endif()
ryn_add_gtest(ryncore_fontttf_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynfontttf_test.cpp
    LIBS RynCore SDL2::SDL2 OpenGL::GL
    DISPLAY BATCHED)
if(TARGET ryncore_fontttf_tests)
    target_compile_definitions(ryncore_fontttf_tests
        PRIVATE RYN_TEST_TTF_FILE="${RSCGEN_FONT_DIR}/DejaVuSans.ttf")
endif()
ryn_add_gtest(ryncore_utf8_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynutf8_test.cpp)
