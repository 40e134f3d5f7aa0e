ryn_add_gtest(ryngame_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/rynanimator_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ryninterpolater_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynlinker_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynvaluemodifier_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ryngameids_test.cpp
    LIBS RynGame RynCore RynUtil)
