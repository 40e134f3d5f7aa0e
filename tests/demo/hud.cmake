vesk_add_test(hud_tests ${CMAKE_CURRENT_LIST_DIR}/veskhud_test.cpp)
target_link_libraries(hud_tests PRIVATE OpenGL::GL)
