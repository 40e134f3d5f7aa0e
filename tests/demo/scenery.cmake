# Scenery: pixels read back from the game's GL context, so GL is linked too.
vesk_add_test(scenery_tests ${CMAKE_CURRENT_LIST_DIR}/veskscenery_test.cpp)
target_link_libraries(scenery_tests PRIVATE OpenGL::GL)
