# Recorded playthroughs (tests/demo/recordings): the program replays each one
# and the test checks its milestones. The recorder plays them again, one per
# process, and rewrites the files when the game changes on purpose:
#   cmake --build <build folder> --target vesk_record_playthroughs
set(_vesk_recordings ${CMAKE_CURRENT_LIST_DIR}/recordings)

ryn_add_gtest(veskplaythrough_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/veskplaythrough_test.cpp
              DISPLAY)
target_compile_definitions(veskplaythrough_tests PRIVATE
                           VESK_PROGRAM="$<TARGET_FILE:VeskDemo>"
                           VESK_HOST_PROGRAM="$<TARGET_FILE:veskhostloop>"
                           VESK_TEST_RSC_DIR="${PROJECT_BINARY_DIR}/rsc"
                           VESK_RECORDINGS_DIR="${_vesk_recordings}")
add_dependencies(veskplaythrough_tests VeskDemo veskhostloop)

# VeskDemo driven by a host that owns the loop, against the same recordings.
add_executable(veskhostloop ${CMAKE_CURRENT_LIST_DIR}/veskhostloop.cpp)
target_link_libraries(veskhostloop PRIVATE VeskDemoGame)
target_include_directories(veskhostloop PRIVATE ${PROJECT_SOURCE_DIR}/demo)
target_compile_options(veskhostloop PRIVATE ${RYN_WARNINGS})
set_target_properties(veskhostloop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Not a test: a program that plays the game and writes the recordings. Built
# with everything, so that a change of the game that breaks it shows at once.
add_executable(veskplaythrough_recorder
               ${CMAKE_CURRENT_LIST_DIR}/veskplaythrough_record.cpp)
ryn_use_testing_twins(veskplaythrough_recorder)
target_link_libraries(veskplaythrough_recorder PRIVATE
                      VeskDemoGameTesting RynEngine RynCore RynUtil RynGame RynServices RynTypes
                      SDL2::SDL2 GTest::gtest GTest::gtest_main)
target_include_directories(veskplaythrough_recorder PRIVATE ${PROJECT_SOURCE_DIR}/src
                           ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/demo)
target_compile_options(veskplaythrough_recorder PRIVATE ${RYN_WARNINGS})
ryn_test_windows_forms(veskplaythrough_recorder)
target_compile_definitions(veskplaythrough_recorder PRIVATE
                           VESK_PROGRAM="$<TARGET_FILE:VeskDemo>"
                           VESK_TEST_RSC_DIR="${PROJECT_BINARY_DIR}/rsc")
add_dependencies(veskplaythrough_recorder VeskDemo)

add_custom_target(vesk_record_playthroughs
    COMMAND ${CMAKE_COMMAND} -E env VESK_RECORDINGS_DIR=${_vesk_recordings}
            ${PROJECT_SOURCE_DIR}/tests/run-xvfb $<TARGET_FILE:veskplaythrough_recorder>
            --gtest_filter=RecordPlaythrough.Scoring
    COMMAND ${CMAKE_COMMAND} -E env VESK_RECORDINGS_DIR=${_vesk_recordings}
            ${PROJECT_SOURCE_DIR}/tests/run-xvfb $<TARGET_FILE:veskplaythrough_recorder>
            --gtest_filter=RecordPlaythrough.DeathInABeam
    DEPENDS veskplaythrough_recorder VeskDemo
    COMMENT "Recording VeskDemo's playthroughs into tests/demo/recordings"
    USES_TERMINAL VERBATIM)
