# Record and replay of the game: recorded in the test, replayed by the program.
vesk_add_test(veskreplay_tests ${CMAKE_CURRENT_LIST_DIR}/veskreplay_test.cpp
              ${PROJECT_SOURCE_DIR}/src/rynengine/rynrecording.cpp)
target_compile_definitions(veskreplay_tests PRIVATE VESK_PROGRAM="$<TARGET_FILE:VeskDemo>")
add_dependencies(veskreplay_tests VeskDemo)
