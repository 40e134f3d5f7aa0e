# The physics world runs headless: no display needed.
ryn_add_gtest(rynservices_physics_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynphysworld_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/rynphysbody_test.cpp
    LIBS RynServices)
