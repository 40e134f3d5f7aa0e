# Gamepad behaviours: records made by hand, no pad or display needed.
ryn_add_gtest(rynservices_gamepadbehaviour_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ryngamepadbehaviour_test.cpp
    LIBS RynServices RynCore RynUtil)
