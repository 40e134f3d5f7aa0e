# Input tests: real key and pointer events from xdotool, and the fake sources.
ryn_add_gtest(ryncore_input_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryninput_test.cpp
    LIBS RynCore SDL2::SDL2 X11::X11
    DISPLAY)
