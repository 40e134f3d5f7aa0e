vesk_add_test(effects_tests ${CMAKE_CURRENT_LIST_DIR}/veskeffects_test.cpp)
