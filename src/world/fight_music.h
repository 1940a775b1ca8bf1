#pragma once

// The fight track: "music/fight_1.ogg" plays silently from the level's start, rises within half a
// second when the first enemy starts fighting, stays while any enemy fights and 4 s of game time
// after the last one stops, then falls again.

#include <vector>

#include "core/approach_value.h"
#include "world/entity.h"

class Sound;

// What the music asks of each enemy: alive, not limp and alerted.
class FightingParticipant {
public:
    virtual bool IsFighting() const = 0;

protected:
    ~FightingParticipant() = default;
};

class FightMusic : public Entity {
public:
    static constexpr float kHoldSeconds = 4.0f;
    static constexpr float kFadePerSecond = 2.0f;

    // Creates the track and starts it at volume 0.
    explicit FightMusic(Application& app);
    ~FightMusic() override;

    // Enemies register themselves at construction and stay for the level.
    void Register(FightingParticipant* enemy) { enemies.push_back(enemy); }
    bool IsAnyEnemyFighting() const;
    // An enemy starts to fight (called before it sets its own alerted flag).
    void OnFightStarted();
    void Update() override;

    std::vector<FightingParticipant*> enemies;
    Sound* music = nullptr;
    ApproachValue fade;
    float holdTimer = 0.0f;
};
