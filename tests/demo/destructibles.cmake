vesk_add_test(destructibles_tests ${CMAKE_CURRENT_LIST_DIR}/veskdestructibles_test.cpp)
