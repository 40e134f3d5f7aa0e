vesk_add_test(level_tests ${CMAKE_CURRENT_LIST_DIR}/vesklevel_test.cpp)
