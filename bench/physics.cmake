# The physics world against Box2D stepped directly, in one run.
find_package(box2d REQUIRED)
add_executable(rynphys_bench ${CMAKE_CURRENT_LIST_DIR}/rynphys_bench.cpp)
target_link_libraries(rynphys_bench PRIVATE RynServices box2d::box2d benchmark::benchmark)
target_compile_options(rynphys_bench PRIVATE ${RYN_WARNINGS})
