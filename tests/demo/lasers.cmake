vesk_add_test(lasers_tests ${CMAKE_CURRENT_LIST_DIR}/vesklasers_test.cpp)
