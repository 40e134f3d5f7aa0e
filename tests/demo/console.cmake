# The game's console commands, variables and tuning window, in the real game.
vesk_add_test(console_tests ${CMAKE_CURRENT_LIST_DIR}/veskconsole_test.cpp)
