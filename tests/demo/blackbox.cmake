# The real program under Xvfb, driven through X input; screenshots and the
# game's trace are kept under test-output/ of the build folder.
foreach(tour title full)
    add_test(NAME vesk_blackbox.${tour}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/run-xvfb
                     ${CMAKE_CURRENT_LIST_DIR}/check-playthrough ${tour} $<TARGET_FILE:VeskDemo>
                     ${PROJECT_BINARY_DIR}/test-output/playthrough-${tour})
    set_tests_properties(vesk_blackbox.${tour} PROPERTIES
                         LABELS display RESOURCE_LOCK display TIMEOUT 240)
endforeach()

add_test(NAME vesk_blackbox.no_display
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-no-display $<TARGET_FILE:VeskDemo>
                 ${PROJECT_BINARY_DIR}/test-output/no-display)

# The shipped program carries none of the tests' window into the game's parts.
add_test(NAME vesk_blackbox.no_test_access
         COMMAND sh -c "! nm -C \"$1\" | grep -q 'veskTest::'" sh $<TARGET_FILE:VeskDemo>)
