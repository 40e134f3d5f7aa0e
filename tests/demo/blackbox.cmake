# The real program under Xvfb, driven through X input; screenshots and the
# game's trace are kept under test-output/ of the build folder.
# One run through real X input: the title, the level, Escape, the credits and
# the end (play itself is checked by the recorded playthroughs).
add_test(NAME vesk_blackbox.full
         COMMAND ${PROJECT_SOURCE_DIR}/tests/run-xvfb
                 ${CMAKE_CURRENT_LIST_DIR}/check-playthrough full $<TARGET_FILE:VeskDemo>
                 ${PROJECT_BINARY_DIR}/test-output/playthrough-full)
set_tests_properties(vesk_blackbox.full PROPERTIES
                     LABELS display RESOURCE_LOCK display TIMEOUT 240)

add_test(NAME vesk_blackbox.no_display
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-no-display $<TARGET_FILE:VeskDemo>
                 ${PROJECT_BINARY_DIR}/test-output/no-display)

# The shipped program carries none of the tests' window into the game's parts.
add_test(NAME vesk_blackbox.no_test_access
         COMMAND sh -c "! nm -C \"$1\" | grep -q 'veskTest::'" sh $<TARGET_FILE:VeskDemo>)
