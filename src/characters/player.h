#pragma once

// The figure the user steers (entity type 1000, one per level, made from the entity file's
// "player" record). It stands on a probe rather than on its shapes: three short casts hold its
// body origin 1.6 m above the ground. It runs, crouches, sneaks, jumps, rolls on landing, dives
// into slow motion (the whole game and its sounds at a quarter of their speed for a game second),
// aims the front arm at the cursor, draws, fires, reloads, holsters and drops weapons, makes
// footsteps that enemies hear, and is hurt by long falls and by bullets according to the part hit.
//
// Units are metres and physics seconds unless a name says pixels; y grows downward.
//
// One update, in order: timers and input; sensors and the area query; movement mode; ledge
// probe; ladder grab; horizontal movement; walk speed; braking; falls; ground probe; landing roll;
// landing thud; dive or get-up; get-up by jump; air roll; jump; vault; collision group; camera
// and aim; model; body angle and slow motion; then (alive) action menu, arm aim and weapon keys,
// body transform and ragdoll root, or (dead) the body kept on the ragdoll; footsteps, inventory,
// flash and bullet damage; the action state machine.

#include <cstdint>
#include <string>
#include <vector>

#include "characters/character.h"
#include "core/approach_value.h"
#include "physics/applied_contacts.h"
#include "physics/box2d_math.h"

class Sound;
class RagdollBody;
class Skeleton;
class Weapon;

enum PlayerAction {
    ACTION_NONE = 0,
    ACTION_CLIMB = 1,
    ACTION_HANG = 2,
    ACTION_CYCLE_NEXT = 3,
    ACTION_CYCLE_PREV = 4,
    ACTION_SELECT_WEAPON = 5,
    ACTION_HOLSTER = 6,
    ACTION_PICK_UP = 7,
    ACTION_GRAB = 8,
    ACTION_LADDER = 9,
    ACTION_LADDER_JUMP = 10,
    ACTION_ROLL = 11,
    ACTION_BACK_ROLL = 12,
    ACTION_PUNCH = 13,
};

enum PlayerMoveMode {
    MOVE_NORMAL = 0,
    MOVE_SLOW = 1,     // "slow_move" held
    MOVE_CROUCH = 2,   // "crouch" held
    MOVE_STEALTH = 3,  // both held
};

// A transform as the physics library keeps one: a position and a rotation (never read here).
struct ActionTransform {
    phys::b2Vec2 position;
    float rotation[4] = {1, 0, 0, 1};
};

// One entry of the context menu.
struct ActionItem {
    PlayerAction action = ACTION_NONE;
    ActionTransform target;
    phys::b2Shape* targetShape = nullptr;
    Entity* targetObject = nullptr;
    const char* label = nullptr;  // not owned; valid for the tick the list was built in
};

// Values of the player's design, in one place.
namespace player {
constexpr float MASS = 8.78f;          // kg, given directly, not computed from the shapes
constexpr float STAND_HEIGHT = 1.6f;   // the ground probe holds the origin this far above ground
constexpr float QUERY_HALF = 1.9f;     // half size of the area query around the body
constexpr float JUMP_IMPULSE = 10.0f;  // jump and forward dive
constexpr float SMALL_IMPULSE = 6.0f;  // backward dive and air roll
constexpr float SLOW_TIME_SCALE = 0.25f;
constexpr float RAMP_RATE = 5.0f;     // time scale per game second
constexpr float CAST_NEAR = 0.46666664f;  // a cast fraction at or below it: ground within 1.6 m
constexpr float HUD_LINES_X = 420.0f;
constexpr uint32_t FLASH_RGB = 0xEA1F0E;
constexpr uint32_t HUD_WANTED_COLOUR = 0xFF79DC77;
constexpr uint32_t HUD_OTHER_COLOUR = 0xFFDDDCDB;
constexpr const char* TEXTURE = "player/player_default_tex.png";

// The top speed of a mode (m/s); 0.175 while holding an enemy.
float TopSpeed(int mode, bool holding);
// The footstep noise radius (pixels) and the two step frames of the main animation.
struct Footsteps {
    float volume;
    float firstFrame;
    float secondFrame;
};
Footsteps FootstepsOf(int mode, bool holding);
// Damage per unit of impact of a part hit (BodyPartBit); 0 for any other value.
float DamageFactor(int partBit);
// The channel of the render tint: light and ambient bytes added as fractions, clamped.
uint32_t LitChannel(uint32_t light, uint32_t ambient);
// The ambient colour the model is drawn in for a light colour and the level's ambient colour.
uint32_t LitColour(uint32_t light, uint32_t ambient);
// The alpha of the red screen flash.
uint32_t FlashAlpha(float flash);
// Which of the three ground casts is used: 0 left, 1 centre, 2 right.
int ChooseGroundCast(float left, float centre, float right);
// The wheel's wrap of a wanted weapon index over `count` carried weapons: hands (-1), 0 .. count-1.
int WrapWanted(int wanted, int count);
// The HUD line of a carried weapon, or "- hands -".
std::string WeaponLine(const Weapon* weapon);
// The arm angle that puts the muzzle line, not the arm's own line, through the cursor: `aim` is
// the angle from the shoulder to the cursor, `distance` the shoulder-cursor distance in pixels,
// `muzzle` the weapon's muzzle offset in pixels. At distance 0 (or any value the correction
// cannot use) the aim angle is kept.
float ArmAngle(float aim, float distance, phys::b2Vec2 muzzle, bool facingRight);
}  // namespace player

class Player : public Character {
public:
    // At (x, y) level pixels.
    Player(Application& app, float x, float y);
    ~Player() override;

    void Update() override;
    void Render() override;
    void RenderHUD() override;
    void Die() override;
    void ReleaseGrab() override;

    // An upward push of the main body: its speed changes by impulse / 8.78 m/s.
    void ApplyJumpImpulse(float impulse);
    void PlayPainSound();
    // Line i (0..2) of the HUD's weapon list: the wanted weapon between its neighbours.
    std::string HudLine(int i) const;

    // The context menu of weapons in reach and the enemy in front, its keys and its drawing; the
    // ledge probe that starts a hang; the action state machine.
    void BuildActionMenu();
    void HandleActionMenu();
    void DrawActionMenu();
    void UpdateAction();
    void ProbeLedge();

    RagdollBody* Ragdoll() const;
    Skeleton* Rig() const;
    bool ModelFlag(uint32_t bit) const;
    void SetModelFlag(uint32_t bit, bool on);

    phys::b2Shape* actionTargetShape = nullptr;
    ActionTransform actionTarget;
    // What the current action acts on: the weapon to pick up, the enemy to grab or punch. The grab
    // partner is set only when a grab starts, so a menu choice never replaces a held enemy.
    Entity* actionObject = nullptr;
    bool actionStarted = false;
    float actionTimer = 0.0f;
    int action = ACTION_NONE;
    int cursorX = 0, cursorY = 0;
    float smoothedVelocity[2] = {0, 0};
    float fallAmount = 0.0f;
    bool falling = false;
    float diveAngle = 0.0f;  // degrees: 0 upright, +90 or -90 lying after a dive
    bool dead = false;
    int moveMode = MOVE_NORMAL;
    int wantedWeapon = -1;
    Sound* deathSound = nullptr;
    Sound* painSound1 = nullptr;
    Sound* painSound2 = nullptr;
    ApproachValue bodyAngle;      // radians
    ApproachValue ragdollBase;    // radians
    ApproachValue timeScaleRamp;  // the game's time scale
    float slowMotionTimer = 0.0f;
    float groundTimer = 0.0f;
    float actionCooldown = 0.0f;  // 1/60 s frames
    float dragTimer = 0.0f;
    float jumpTimer = 0.0f;
    float groundProbeDelay = 0.0f;
    float weaponReady = 0.0f;
    float moveTimer = 0.0f;
    float stepDelay = 0.0f;
    float letGoTimer = 0.0f;
    float damageFlash = 0.0f;
    bool modeChanged = false;
    bool landingThud = false;
    bool rollRequest = false;
    bool controlLock = false;
    bool weaponLock = false;
    bool holding = false;
    bool punchLanded = false;
    int menuSelection = -1;
    std::vector<ActionItem> actionItems;
    float cameraFocus[2] = {0, 0};  // world pixels

    // The action whose start step ran last (the step may have ended it at once).
    int lastStartedAction = ACTION_NONE;
    // Bullet records already taken as damage since the contact buffer was last emptied.
    AppliedContacts appliedHits;
    // The fractions of the last ground probe's three casts (2: no hit), left, centre, right.
    float castFractions[3] = {2, 2, 2};

private:
    // Values of one update (the facing sign is read where it is used: the movement step turns).
    struct Tick {
        float dt = 0;
        bool moving = false;
        float topSpeed = 0;
        int attack = 0;  // KeyState
        int holster = 0;
        float aimAngle = 0;
        phys::b2Vec2 shoulder;
        float cursorWorldX = 0, cursorWorldY = 0;
    };

    void CreateBody(float x, float y);
    void CreateSensors();
    phys::b2Vec2 Velocity() const;
    void SetVelocity(float vx, float vy);
    void SetFriction(float friction);
    void SetGroup(int16_t group);
    void StopMainOneShot();
    float CursorWorldX() const;

    // The movement half of the update (one function per step).
    void UpdateMoveMode(Tick& t);
    void GrabLadder(Tick& t);
    void Move(Tick& t);
    void SetWalkSpeed(Tick& t);
    void Brake(Tick& t);
    void Fall(Tick& t);
    void GroundProbe(Tick& t);
    void LandingRoll(Tick& t);
    void LandingThud(Tick& t);
    void DiveOrGetUp(Tick& t);
    void GetUpByJump(Tick& t);
    void AirRoll(Tick& t);
    void Jump(Tick& t);
    void Vault(Tick& t);
    void UpdateGroup();
    void SlowMotion(Tick& t);
    // The aiming and weapon half.
    void CameraAndAim(Tick& t);
    void AimFromShoulder(Tick& t);
    void AimArm(Tick& t);
    void WeaponKeys(Tick& t);
    void PlaceBody(Tick& t);
    void Footstep(Tick& t);
    void TakeBulletDamage();
    // Actions.
    void StartAction();
    void RunAction(float dt);
    void StartWeaponChange();
    void ResetBlendSource();
    void StartPunch();
    void StartGrab();
    void RunClimb(float dt);
    void RunHang();
    void RunLadder(float dt);
    void RunPunch();
    // The current action's target point carried into the world by its shape's body.
    phys::b2Vec2 TargetInWorld(const phys::b2Vec2& local) const;
    // The enemy the front probe touches, or none.
    Character* EnemyInFront();
};
