/*
 * Steps a value toward its target by a fixed amount and checks every intermediate result, then
 * checks the sign and timer helpers at and around zero.
 */
#include "core/approach_value.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/math_helpers.h"

TEST(ApproachValue, StepsTowardTheTargetAndLandsExactlyOnIt) {
    struct Row {
        float start, target, step;
        std::vector<float> values;  // after each step
    };
    // Results are compared exactly, so the expected values repeat the same float additions instead
    // of giving rounded decimals. From 0.9 a step of 0.3 would reach 1.2 and is cut to 1.
    const Row rows[] = {
        {0.0f, 1.0f, 0.3f, {0.3f, 0.3f + 0.3f, 0.3f + 0.3f + 0.3f, 1.0f, 1.0f}},
        {1.0f, 0.0f, 0.4f, {1.0f - 0.4f, 1.0f - 0.4f - 0.4f, 0.0f, 0.0f}},
        {-320.0f, 320.0f, 1000.0f, {320.0f}},
        {2.0f, 2.0f, 5.0f, {2.0f}},                // on target: nothing moves
        {0.0f, 1.0f, -0.5f, {-0.5f, -1.0f}},       // a negative step moves away
        {0.0f, 1.0f, 0.0f, {0.0f}},
    };
    for (const Row& row : rows) {
        ApproachValue value{row.start, row.target};
        for (size_t i = 0; i < row.values.size(); ++i) {
            value.Step(row.step);
            EXPECT_EQ(value.currentValue, row.values[i]) << row.start << "->" << row.target << " step " << i;
        }
    }
    ApproachValue fade{0.0f, 1.0f};
    EXPECT_FALSE(fade.AtTarget());
    for (int i = 0; i < 4; ++i) fade.Step(0.3f);
    EXPECT_TRUE(fade.AtTarget());
}

// Zero of either sign has sign 0 and counts as non-positive, so a timer that lands exactly on 0
// has expired.
TEST(MathHelpers, SignAndTimers) {
    struct Row {
        float x, sign;
        bool nonPositive, positive;
    };
    const Row rows[] = {
        {2.5f, 1.0f, false, true},
        {-0.001f, -1.0f, true, false},
        {0.0f, 0.0f, true, false},
        {-0.0f, 0.0f, true, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Sign(row.x), row.sign) << row.x;
        EXPECT_EQ(IsNonPositive(row.x), row.nonPositive) << row.x;
        EXPECT_EQ(IsPositive(row.x), row.positive) << row.x;
    }
}
