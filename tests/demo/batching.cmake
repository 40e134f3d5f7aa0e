# The frame in both renderer modes: pixels read back from the game's GL
# context, so GL is linked too.
vesk_add_test(batching_tests ${CMAKE_CURRENT_LIST_DIR}/veskbatching_test.cpp)
target_link_libraries(batching_tests PRIVATE OpenGL::GL)
