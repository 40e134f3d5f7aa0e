vesk_add_test(enemies_tests ${CMAKE_CURRENT_LIST_DIR}/veskenemies_test.cpp)
