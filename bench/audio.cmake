# The sound layer: mixing, the spectrum and loading, on the silent output.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RYN_BENCH_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_executable(rynaudio_bench ${CMAKE_CURRENT_LIST_DIR}/rynaudio_bench.cpp)
ryn_use_testing_twins(rynaudio_bench)
target_include_directories(rynaudio_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(rynaudio_bench PRIVATE RynCore PkgConfig::RYN_BENCH_SNDFILE benchmark::benchmark)
target_compile_options(rynaudio_bench PRIVATE ${RYN_WARNINGS})

# Start-up with and without streaming: the demo's music created whole and
# streamed, and VeskDemo's time to its first title frame (under a display:
# tests/run-xvfb build/bench/rynaudio_startup).
if(TARGET VeskDemoGameTesting)
    add_executable(rynaudio_startup ${CMAKE_CURRENT_LIST_DIR}/rynaudio_startup.cpp)
    ryn_use_testing_twins(rynaudio_startup)
    target_link_libraries(rynaudio_startup PRIVATE VeskDemoGameTesting SDL2::SDL2)
    target_include_directories(rynaudio_startup PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(rynaudio_startup PRIVATE
                               RYN_BENCH_RSC_DIR="${PROJECT_BINARY_DIR}/rsc")
    target_compile_options(rynaudio_startup PRIVATE ${RYN_WARNINGS})
endif()
