# File-system tests: scratch folders under /tmp, no display.
ryn_add_gtest(ryncore_filesystem_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynfilesystem_test.cpp LIBS RynCore)
