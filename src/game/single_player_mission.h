#pragma once

// The mission of a "spmap" level: keeps the camera and the listener on the player, completes when
// the player reaches the mission trigger, fails when the player's health runs out, draws the
// health bar and the end texts, and one second of game time after the end lets Enter restart the
// level and any other key return to the main menu. A level without a player has nothing to
// follow or lose: the mission then only completes.

#include "core/approach_value.h"
#include "world/entity.h"

class FightMusic;
class Player;
class Sound;

class SinglePlayerMission : public Entity {
public:
    static constexpr const char* kName = "single_player_mission_entity";
    static constexpr float kEndWaitSeconds = 1.0f;
    static constexpr float kBannerSpeed = 100.0f;  // pixels per tick-second of the banner's slide

    // Finds the manager's first player and the fight music, makes the two end sounds.
    SinglePlayerMission(Application& app, EntityManager& manager);
    ~SinglePlayerMission() override;

    void Update() override;
    void RenderHUD() override;
    // A mission trigger completes the mission; never reports that it acted, so a trigger keeps
    // no latch.
    bool Activate(Entity* source) override;

    Player* player = nullptr;
    FightMusic* fightMusic = nullptr;
    bool completed = false;
    bool failed = false;
    ApproachValue banner;  // the banner's centre x, pixels
    float endTimer = 0.0f;  // game seconds
    Sound* completeSound = nullptr;
    Sound* failSound = nullptr;

private:
    void StopFightMusic();
};
