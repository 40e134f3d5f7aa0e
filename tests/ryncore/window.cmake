# Window tests: a real window on the test X server, driven as a window manager would.
ryn_add_gtest(ryncore_window_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynwindow_test.cpp
    LIBS RynCore SDL2::SDL2 X11::X11
    DISPLAY)
