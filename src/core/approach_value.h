#pragma once

// A value that moves toward its target by a step per call without overshooting: fades, camera
// and body angles, the slow-motion ramp. The owner sets targetValue; Step moves currentValue.
struct ApproachValue {
    float currentValue = 0.0f;
    float targetValue = 0.0f;

    // Moves by `step` toward the target and stops exactly on it; a negative step moves away.
    void Step(float step);
    // Exactly on the target (float equality, as Step lands on it exactly).
    bool AtTarget() const { return currentValue == targetValue; }
};
