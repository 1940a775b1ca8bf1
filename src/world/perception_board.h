#pragma once

// The level's board of things enemies can notice: steps, shots, impacts, cries. Whoever makes a
// noise posts it with a radius and a lifetime; each enemy asks the board every tick what reaches
// its position.

#include <vector>

#include "world/entity.h"

enum PerceptionEventType {
    PERCEPT_PLAYER_NOISE = 2,
    PERCEPT_BULLET_HIT = 3,
    PERCEPT_ENEMY_SHOT = 4,
    PERCEPT_PLAYER_SHOT = 5,
    PERCEPT_ENEMY_HURT = 6,
    PERCEPT_ENEMY_DIED = 8,
    PERCEPT_PLAYER_DIED = 9,
};

struct PerceptionEvent {
    int kind = 0;
    float radius = 0.0f;    // level pixels; beyond it the event is not perceived
    float x = 0.0f;         // level pixels
    float y = 0.0f;
    float timeLeft = 0.0f;  // game seconds; the event lives while this is not negative
};

// One perceived event.
struct Stimulus {
    int kind = 0;
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;  // 1 - distance / radius, in (0, 1]
};

class PerceptionBoard : public Entity {
public:
    static constexpr int kReservedEvents = 1000;
    static constexpr int kMaxStimuli = 50;

    explicit PerceptionBoard(Application& app);
    ~PerceptionBoard() override;

    void Post(int kind, float x, float y, float radius, float seconds);
    // The events perceivable at (x, y), in list order, written to `output` (room for kMaxStimuli);
    // returns how many. An event of radius 0 or less is never perceived.
    int Query(float x, float y, Stimulus* output) const;
    // Ages every event by the tick's game time; removes those already negative, moving the last
    // event into the freed place.
    void Update() override;

    std::vector<PerceptionEvent> events;
};
