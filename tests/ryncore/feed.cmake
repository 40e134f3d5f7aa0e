# The platform feed: recorder and player around the clock, input and window
# reads. No window is made, so it runs without a display (and sanitized).
ryn_add_gtest(ryncore_feed_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynplatformfeed_test.cpp
              LIBS RynCore RynUtil SDL2::SDL2)
