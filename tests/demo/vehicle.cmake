# The vehicle: pixels read back from the game's GL context, so GL is linked too.
vesk_add_test(vehicle_tests ${CMAKE_CURRENT_LIST_DIR}/veskvehicle_test.cpp)
target_link_libraries(vehicle_tests PRIVATE OpenGL::GL)
