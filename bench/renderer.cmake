# Rotated, alpha-blended sprites per second, Ryn in both modes against GL
# immediate mode written by hand.
# Needs a display: tests/run-xvfb bench/rynrenderer_bench (Mesa's software
# renderer, as in the tests).
add_executable(rynrenderer_bench ${CMAKE_CURRENT_LIST_DIR}/rynrenderer_bench.cpp)
ryn_use_testing_twins(rynrenderer_bench)
target_link_libraries(rynrenderer_bench PRIVATE RynCore RynUtil SDL2::SDL2 OpenGL::GL
                                                benchmark::benchmark)
target_include_directories(rynrenderer_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(rynrenderer_bench PRIVATE ${RYN_WARNINGS})
# The text rows draw DejaVu Sans (fonts-dejavu-core) as a TrueType font.
if(NOT RSCGEN_FONT_DIR)
    set(RSCGEN_FONT_DIR /usr/share/fonts/truetype/dejavu)
endif()
target_compile_definitions(rynrenderer_bench
    PRIVATE RYN_BENCH_TTF_FILE="${RSCGEN_FONT_DIR}/DejaVuSans.ttf")
