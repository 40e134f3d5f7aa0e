// The persist manager: named values, their lifetime and conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "rynservices.h"

namespace {

// Checks a store of named numbers: fallbacks for absent names, overwriting, removal, and
// conversion between int and float. Each test gets an empty store, because the fixture's Init and
// DeInit bracket it and DeInit drops every value.
class PersistManager : public ::testing::Test {
  protected:
    void SetUp() override { rynPersistManagerInit(); }
    void TearDown() override { rynPersistManagerDeInit(); }
};

TEST_F(PersistManager, ValuesLiveUntilDeInit) {
    EXPECT_FALSE(rynPersistManagerHas("score"));
    // The fallback is returned for an absent name; later reads pass a fallback unlike the stored
    // value, so the two cannot be confused.
    EXPECT_EQ(rynPersistManagerGetInt("score", -1), -1);
    rynPersistManagerSetInt("score", 1250);
    rynPersistManagerSetFloat("volume", 0.75f);
    EXPECT_TRUE(rynPersistManagerHas("score"));
    EXPECT_EQ(rynPersistManagerGetInt("score", -1), 1250);
    EXPECT_EQ(rynPersistManagerGetFloat("volume", 1.0f), 0.75f);
    rynPersistManagerSetInt("score", 1300);
    EXPECT_EQ(rynPersistManagerGetInt("score", -1), 1300);

    rynPersistManagerRemove("score");
    // Removing an absent name has to be harmless.
    rynPersistManagerRemove("never set");
    EXPECT_FALSE(rynPersistManagerHas("score"));
    EXPECT_EQ(rynPersistManagerGetFloat("volume", 1.0f), 0.75f);

    rynPersistManagerDeInit();
    // Started again so that the next query and TearDown find a running manager.
    rynPersistManagerInit();
    EXPECT_FALSE(rynPersistManagerHas("volume"));
}

TEST_F(PersistManager, NamesAreCopied) {
    char name[] = "level";
    rynPersistManagerSetInt(name, 2);
    // The buffer now reads "bevel"; a store that kept the pointer would lose "level" and find this
    // name instead.
    name[0] = 'b';
    EXPECT_EQ(rynPersistManagerGetInt("level", 0), 2);
    EXPECT_FALSE(rynPersistManagerHas(name));
}

TEST_F(PersistManager, ReadingTheOtherKindConverts) {
    struct Case {
        float stored;
        int32_t asInt;
    };
    // Fractions are cut toward zero, values beyond int32_t stop at its limits, and NaN becomes 0.
    const Case cases[] = {
        {2.9f, 2},           {-2.9f, -2},        {1e20f, INT32_MAX},
        {-1e20f, INT32_MIN}, {std::nanf(""), 0}, {INFINITY, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        rynPersistManagerSetFloat("v", c.stored);
        EXPECT_EQ(rynPersistManagerGetInt("v", 7), c.asInt);
    }
    // Replaces the float left by the loop, so the name changes kind as well as value.
    rynPersistManagerSetInt("v", -40);
    EXPECT_EQ(rynPersistManagerGetFloat("v", 0.0f), -40.0f);
}

} // namespace
