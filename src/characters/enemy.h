#pragma once

// The human guard: a character with the same ragdoll look as the player, a main body its tasks
// move, an inventory of weapons it picks up, and a mind (enemy_perception.cpp, enemy_tasks.cpp)
// that hears the perception board, looks for the player by the light on him, keeps a suspicion
// value and runs one task per tick. It is hurt by where it is hit, by falls and by crushes, goes
// limp when knocked out, dies as a ragdoll and can be grabbed from behind.

#include <cstdint>

#include "characters/character.h"
#include "physics/applied_contacts.h"
#include "world/fight_music.h"
#include "world/perception_board.h"

class Enemy;
class RagdollBody;

// One of the enemy's tasks, run once per tick; null is none.
using EnemyTask = void (Enemy::*)();

namespace enemy {
constexpr const char* TEXTURE = "player/npc_default_tex.png";
constexpr const char* DEATH_SOUND = "sound/vo/en_die_1.wav";
constexpr const char* PAIN_SOUND = "sound/vo/en_pain_2.wav";
constexpr const char* MISSING_TASK = "enemy current task = 0";
constexpr float NEAR_CAMERA_SQUARED = 490000.0f;  // 700 pixels
constexpr float PATROL_RADIUS = 100.0f;            // pixels
constexpr float PATROL_WAIT = 5.0f;                // seconds
constexpr int MAX_VISION_SHAPES = 50;
constexpr int VISION_PERIOD = 6;  // ticks
constexpr uint32_t SIGN_COLOUR = 0xFF79E7EBu;
constexpr float SIGN_RISE = 40.0f;  // pixels above the body
// Sensor indices: ground ahead, knee-high and head-high obstacles (left, right), below, under the feet.
constexpr int SENSOR_GROUND = 0, SENSOR_KNEE = 2, SENSOR_HEAD = 4, SENSOR_BELOW = 6, SENSOR_FEET = 7;
constexpr uint16_t SENSOR_MASK = 0xBFFB;
constexpr uint16_t SIGHT_MASK = 0x0FF9;  // what can block a line of fire or of sight

// Health lost per unit of the hit's amount for a part bit (0 for none): head 25, torso 12, arms and
// legs 10, feet 5.
float PartFactor(uint8_t part);
// Health a bullet-like hit takes: |v| (times 15 when limp and above 1, else 0 when limp), halved
// for every part but the head, times the part's factor.
float HitDamage(uint8_t part, float speed, bool limp);
// The sign drawn over the head: "!" alerted, "?" suspicious without suspicion, dots growing with
// suspicion, nothing otherwise (or when dead or limp).
const char* AlertSign(bool aliveAndAwake, bool alerted, bool suspicious, float suspicion);
}  // namespace enemy

class Enemy : public Character, public FightingParticipant {
public:
    // x, y in level pixels.
    Enemy(Application& app, float x, float y);
    ~Enemy() override;

    void Update() override;
    void Render() override;
    void Die() override;
    void OnGrabbed(Character* by) override;
    void OnReleased(int how) override;
    // Kind 1 knocks out; kind 2 (a blow) knocks out unless the enemy is attacking; otherwise the
    // amount comes off health and the enemy turns on the source. A dead enemy ignores every hit.
    void TakeHit(float amount, int kind, Entity* source) override;
    bool IsFighting() const override { return alive && !limp && alerted; }

    // Part hits, falls and crushes of this tick; true when the enemy died in it.
    bool ProcessDamage();
    void GoLimp();
    void PlayPainSound();

    // Perception and decisions (enemy_perception.cpp).
    void Perceive();
    void UpdateVision();
    const Stimulus* FindStrongestStimulus(int kind) const;
    void FaceTarget();
    bool CanBeSurprised() const;
    bool IsUnoccupied() const;
    void StartSurprise();
    void StartSurpriseSeen();
    void StartInvestigation();

    // The tasks and what they share (enemy_tasks.cpp).
    void TaskPatrol();
    void TaskWalk();
    void TaskRun();
    void TaskRush();
    void TaskAttack();
    void TaskAttackSeen();
    // The attack tasks' common end: fire when the shot can hit (cooldown in game seconds), else
    // walk on; reposition once the combat timer is below repositionBelow, patrol when it runs out.
    void FireOrCloseIn(bool canHit, float cooldown, float repositionBelow);
    void TaskTimed();
    void TaskResumeAttack();
    void MoveAhead(float speed);
    // Probes movement sensor `index` (kept in the sensor): true when it meets what a guard walks on
    // or into.
    bool SensorHits(int index);
    void SetRepositioning(int on);
    // Runs the current task; a missing one ends the program.
    void RunTask();

    RagdollBody* Ragdoll() const;
    bool ModelFlag(uint32_t bit) const;
    void SetModelFlag(uint32_t bit, bool on);
    // Both main shapes get the filter; a shape that has it already is left alone (refiltering
    // re-touches every proxy of the shape).
    void SetMainFilter(uint16_t category, uint16_t mask, int16_t group);
    void SetMainGroup(int16_t group);
    // The ragdoll's torso part.
    phys::b2Body* Torso() const;

    uint8_t alive = 1;
    uint8_t limp = 0;
    uint8_t grabbed = 0;
    uint8_t alerted = 0;
    uint8_t suspicious = 0;
    uint8_t nearCamera = 0;
    float suspicion = 0.0f;
    phys::b2Vec2 patrolCentre;  // pixels
    float patrolRadius = enemy::PATROL_RADIUS;
    float patrolWaitTime = enemy::PATROL_WAIT;
    uint8_t patrolWaiting = 0;
    float patrolWaitTimer = 0.0f;
    phys::b2Vec2 targetPoint;  // metres
    uint8_t falling = 0;
    float fallDistance = 0.0f;
    EnemyTask task = &Enemy::TaskPatrol;
    EnemyTask subTask = nullptr;
    EnemyTask nextTask = nullptr;
    float taskTimer = 0.0f;
    float combatTimer = 0.0f;
    float smoothedAim = 0.0f;
    float rawAim = 0.0f;
    phys::b2Shape* targetShape = nullptr;
    float fireCooldown = 0.0f;
    int repositioning = 0;
    phys::b2Vec2 savedTargetPoint;
    // The last vision pass's query. Bullets are kept as empty entries: they are the only bodies
    // destroyed during a level, and the line of fire reads these shapes until the next pass.
    phys::b2Shape* visionShapes[enemy::MAX_VISION_SHAPES] = {};
    int visionShapeCount = 0;
    phys::b2Body* seenBodies[enemy::MAX_VISION_SHAPES] = {};
    int seenBodyCount = 0;
    float visionRange = 400.0f;
    float visionLower = 400.0f;
    float visionUpper = -400.0f;
    float visionOffset = 20.0f;
    int visionCounter = 0;
    Stimulus stimuli[PerceptionBoard::kMaxStimuli] = {};
    int stimulusCount = 0;
    FightMusic* fightMusic = nullptr;
    Sound* deathSound = nullptr;
    Sound* painSound1 = nullptr;
    Sound* painSound2 = nullptr;
    // Part hits already taken: the contact buffer keeps a frame's records through all its ticks.
    AppliedContacts appliedHits;

private:
    void CreateBody(float x, float y);
    void CreateSensors();
    // The main body follows the ragdoll's torso (dead or limp).
    void FollowRagdoll();
    // Step 12 of the update: follows the holder while grabbed; true when grabbed.
    bool FollowHolder();
    void PlaceWeapons();
    void ApplyPartHit();
    void ApplyFall(float t);
    void CheckCrush();
};
