# The sound layer: mixing, the spectrum and loading, on the silent output.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RYN_BENCH_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_executable(rynaudio_bench ${CMAKE_CURRENT_LIST_DIR}/rynaudio_bench.cpp)
ryn_use_testing_twins(rynaudio_bench)
target_include_directories(rynaudio_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(rynaudio_bench PRIVATE RynCore PkgConfig::RYN_BENCH_SNDFILE benchmark::benchmark)
target_compile_options(rynaudio_bench PRIVATE ${RYN_WARNINGS})
