# The game played on SDL's virtual pads: which pad is the player's, Back, and
# a whole game from the title to the credits.
vesk_add_test(gamepad_tests ${CMAKE_CURRENT_LIST_DIR}/veskgamepad_test.cpp)
