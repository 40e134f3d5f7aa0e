# The real VeskDemo frame at several points of the level. Needs a display:
# tests/run-xvfb build/bench/vesk_frame_bench [frames per point]
if(TARGET VeskDemoGameTesting AND NOT RYN_SANITIZE)
    add_executable(vesk_frame_bench ${CMAKE_CURRENT_LIST_DIR}/veskframe_bench.cpp)
    ryn_use_testing_twins(vesk_frame_bench)
    target_link_libraries(vesk_frame_bench PRIVATE VeskDemoGameTesting SDL2::SDL2)
    target_include_directories(vesk_frame_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(vesk_frame_bench PRIVATE
                               VESK_BENCH_RSC_DIR="${PROJECT_BINARY_DIR}/rsc")
    target_compile_options(vesk_frame_bench PRIVATE ${RYN_WARNINGS})
endif()

# Scripted play on the real loop for ten minutes: resident memory over time,
# and, in a sanitizer build, the leak check at the end (bench/vesk-endurance).
if(TARGET VeskDemoGameTesting)
    add_executable(vesk_endurance ${CMAKE_CURRENT_LIST_DIR}/veskendurance.cpp)
    ryn_use_testing_twins(vesk_endurance)
    target_link_libraries(vesk_endurance PRIVATE VeskDemoGameTesting SDL2::SDL2)
    target_include_directories(vesk_endurance PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(vesk_endurance PRIVATE ${RYN_WARNINGS})
endif()
