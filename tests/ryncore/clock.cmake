# Clock tests: no display, the fake counter.
ryn_add_gtest(ryncore_clock_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynsystem_test.cpp LIBS RynCore)
