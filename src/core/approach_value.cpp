/*
 * Closes the gap to the target by a fixed step and clamps on arrival: from 0.75 toward 1 with step
 * 0.5, it lands on 1.
 */
#include "core/approach_value.h"

#include <cmath>

void ApproachValue::Step(float step) {
    // Without this return the direction below would be 0 / 0, a NaN.
    if (currentValue == targetValue) return;
    const float difference = targetValue - currentValue;
    const float direction = difference / std::fabs(difference);
    const float delta = step * direction;
    if (targetValue > currentValue) {
        if (currentValue + delta > targetValue) currentValue = targetValue;
        else currentValue += delta;
    } else {
        if (currentValue + delta < targetValue) currentValue = targetValue;
        else currentValue += delta;
    }
}
