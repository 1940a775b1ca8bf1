#pragma once

#include <string>

#include "world/entity.h"

struct Block;
struct ContactRecord;

// The entity name of the single-player mission a mission trigger activates.
inline constexpr const char* MISSION_ENTITY_NAME = "single_player_mission_entity";

// An invisible zone on a trigger block that reacts when the player's main body begins to touch
// it. The zone's sensor body becomes the block's body; a block with several trigger flags gets
// one sensor that every trigger watches.
class TriggerZone : public Entity {
public:
    TriggerZone(Application& app, Block* block);

    void Update() override;
    virtual void OnTouch();

    std::string target;  // the entity to activate; a hint trigger's text
    Block* block;        // watched, not owned
    bool latched = false;

protected:
    // Finds the target and activates it; false when nothing by that name exists.
    bool ActivateTarget();
};

// Activates its target the first time the player walks in.
class TriggerOnce : public TriggerZone {
public:
    TriggerOnce(Application& app, Block* block);
    void OnTouch() override;
};

// Activates the mission on every new touch until the mission says it acted.
class MissionTrigger : public TriggerZone {
public:
    MissionTrigger(Application& app, Block* block);
    void OnTouch() override;
};

// Shows its text in the hint window once.
class HintTrigger : public TriggerZone {
public:
    HintTrigger(Block* block, Application& app);
    void OnTouch() override;
};

// True when either shape's body is the player's main body.
bool IsPlayerContact(const ContactRecord& record);
