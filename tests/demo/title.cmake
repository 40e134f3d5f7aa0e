vesk_add_test(title_tests ${CMAKE_CURRENT_LIST_DIR}/vesktitle_test.cpp)
target_link_libraries(title_tests PRIVATE OpenGL::GL)
