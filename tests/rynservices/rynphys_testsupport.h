// A fresh world per test, with the demo's scale, and a few builders.
#ifndef RYN_TESTS_PHYS_SUPPORT_H
#define RYN_TESTS_PHYS_SUPPORT_H

#include <gtest/gtest.h>

#include "rynservices.h"

namespace rynPhysTest {

// Where a body's listeners write.
struct Tracked {
    float x = -1.0f;
    float y = -1.0f;
    float angle = -1.0f;
};

class World : public ::testing::Test {
  protected:
    void SetUp() override { create(-2.0f); }
    void TearDown() override { rynPhysWorldDeInit(); }

    // 100 pixels to the metre, as the demo; a box wide enough for everything here.
    static void create(float gravityY, float lowerY = -100000.0f) {
        rynPhysWorldInit();
        rynPhysWorldSetMeterOfPixelRatio(100.0f);
        rynPhysAABB box = {{-100000.0f, lowerY}, {1000000.0f, 100000.0f}};
        rynVec2 gravity = {0.0f, gravityY};
        rynPhysWorldCreate(box, gravity, true);
    }

    static void steps(int n) {
        for (int i = 0; i < n; i++) {
            rynPhysWorldUpdate();
        }
    }

    static int32_t staticBox(float x, float y, float w, float h, int32_t group = 0) {
        rynPhysBodyDefSetPos(x, y);
        rynPhysBodyDefSetRectShapeType(w, h);
        rynPhysBodyDefSetFilterGroupIndex(group);
        return rynPhysBodyCreate();
    }

    static int32_t dynamicBox(Tracked& t, float x, float y, float w, float h, int32_t group = 0,
                              void* userData = nullptr) {
        rynPhysBodyDefSetPos(x, y);
        rynPhysBodyDefSetRectShapeType(w, h);
        rynPhysBodyDefSetDensity(1.0f);
        rynPhysBodyDefSetFilterGroupIndex(group);
        rynPhysBodyDefSetUserData(userData);
        rynPhysBodyDefSetPosListener(&t.x, &t.y);
        rynPhysBodyDefSetAngleListener(&t.angle);
        return rynPhysBodyCreate();
    }
};

} // namespace rynPhysTest

#endif
