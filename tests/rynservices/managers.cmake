ryn_add_gtest(rynservices_manager_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ryndispmanager_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynexecmanager_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ryninteractionmanager_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynkeybbehaviour_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynmousbehaviour_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynscheduledmanager_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rynpersistmanager_test.cpp
    LIBS RynServices RynCore RynUtil)
