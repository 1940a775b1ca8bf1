/*
 * Pins the random generator to exact numbers. With the state set to 1 the first value is 41, so
 * the expected range results can be worked out by hand.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every test starts the generator where the program starts it.
class RandomTest : public testing::Test {
protected:
    void SetUp() override { SetRandomState(1); }
};

// k / 100 above a, as the float the generator's value gives.
float Step(float a, int k) { return static_cast<float>(static_cast<double>(a) + k / 100.0); }

}  // namespace

TEST_F(RandomTest, TheUnseededSequenceStartsLikeTheClassicGenerator) {
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(NextRandomValue(), value);
}

TEST_F(RandomTest, RangesDrawInHundredthsFromTheLowerBound) {
    struct Row {
        float a, b;
        float expected;  // with the first value 41
    };
    const Row rows[] = {
        {0.0f, 1.0f, Step(0.0f, 41)},        // 41 mod 100
        {-0.5f, 0.5f, Step(-0.5f, 41)},
        {1.0f, 0.0f, Step(1.0f, 41)},        // n = -100: still above a
        {0.0f, 0.3f, Step(0.0f, 41 % 30)},
        {10.0f, 10.2f, Step(10.0f, 41 % 19)},  // (10.2f - 10) x 100 = 19.99..., truncated to 19
    };
    for (const Row& row : rows) {
        // Each row needs the first value again; without the reset only the first would see 41.
        SetRandomState(1);
        EXPECT_EQ(RandomRange(row.a, row.b), row.expected) << row.a << ".." << row.b;
    }
}

TEST_F(RandomTest, ARangeNarrowerThanAHundredthIsZeroAndDrawsNothing) {
    for (auto [a, b] : {std::pair{5.0f, 5.0f}, {0.0f, 0.005f}, {3.0f, 3.009f}}) {
        EXPECT_EQ(RandomRange(a, b), 0.0f) << a << ".." << b;
    }
    // Still the first value, so the three calls above used up none.
    EXPECT_EQ(NextRandomValue(), 41);
}

TEST_F(RandomTest, ManyDrawsStayOnTheGrid) {
    for (int i = 0; i < 2000; ++i) {
        const float v = RandomRange(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 0.99f);
        ASSERT_NEAR(v * 100.0f, std::round(v * 100.0f), 1e-3f);
        // The remainder takes the sign of the value, not of n = -100, so it stays within 0..99.
        const float w = RandomRange(1.0f, 0.0f);
        ASSERT_GE(w, 1.0f);
        ASSERT_LE(w, 1.99f);
    }
}

TEST_F(RandomTest, HugeAndUndefinedRangesAreSafe) {
    // This width is beyond the largest float, so only a finite result is asked for.
    const float v = RandomRange(-3e38f, 3e38f);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(RandomRange(0.0f, NAN), 0.0f);
}
