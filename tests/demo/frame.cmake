vesk_add_test(veskframe_tests ${CMAKE_CURRENT_LIST_DIR}/veskframe_test.cpp)
