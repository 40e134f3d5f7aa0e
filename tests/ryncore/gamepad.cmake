# Gamepad tests: SDL's virtual pads under a real window, no device needed.
ryn_add_gtest(ryncore_gamepad_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryngamepad_test.cpp
    LIBS RynCore SDL2::SDL2 X11::X11
    DISPLAY)
