// The identifiers of the four RynGame modules, counted per module.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ryngame.h"

namespace {

// Each module counts from 0 on its own, whatever the others hand out in
// between, and never reuses an ID, not even across DeInit and Init.
bool idsCountFromZeroPerModule() {
    rynAnimatorInit();
    rynInterpolaterInit();
    rynLinkerInit();
    rynValueModifierInit();
    static float variable = 0;
    static const rynPoint points[1] = {{0, 0}};
    bool ok = true;
    ok = ok && rynAnimatorCreate(1, 0.1f) == 0;
    ok = ok && rynInterpolaterCreate(0, 1, 1) == 0;
    ok = ok && rynLinkerCreate(points, points) == 0;
    ok = ok && rynValueModifierCreate(2, &variable, 0, 1, 1, 0) == 0;
    ok = ok && rynValueModifierCreate(2, &variable, 0, 1, 1, 0) == 1;
    ok = ok && rynLinkerCreate(points, points) == 1;
    ok = ok && rynInterpolaterCreate(0, 1, 1) == 1;
    ok = ok && rynAnimatorCreate(1, 0.1f) == 1;
    rynAnimatorDestroy(0);
    rynAnimatorDeInit();
    rynInterpolaterDeInit();
    rynLinkerDeInit();
    rynValueModifierDeInit();
    rynAnimatorInit();
    rynInterpolaterInit();
    rynLinkerInit();
    rynValueModifierInit();
    ok = ok && rynAnimatorCreate(1, 0.1f) == 2;
    ok = ok && rynInterpolaterCreate(0, 1, 1) == 2;
    ok = ok && rynLinkerCreate(points, points) == 2;
    ok = ok && rynValueModifierCreate(2, &variable, 0, 1, 1, 0) == 2;
    return ok;
}

TEST(GameIds, CountFromZeroPerModuleAndAreNeverReused) {
    // A fresh process, so the counters start from load.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(idsCountFromZeroPerModule() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
