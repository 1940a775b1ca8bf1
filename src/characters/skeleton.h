#pragma once

// The animation player between a character's model and its body: it holds the character's
// animations, plays one on the main channel (looped, or once) and optionally a one-shot on the
// overlay channel, blends the main channel over 0.1 s when the animation changes, hands the pose
// (mirrored for a left-facing body) to the body every tick, and plays the impact sound when a
// body part hits something hard. Owned and updated by its model or the animation editor, never
// by an entity manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/animation.h"
#include "physics/box2d_math.h"
#include "world/entity.h"

class RagdollBody;
class Sound;
struct BodyUserData;
struct ContactRecord;

class Skeleton : public Entity {
public:
    static constexpr float kOverlayPassThrough = OVERLAY_PASS_THROUGH;
    static constexpr float kFramesPerSecond = 60.0f;
    static constexpr float kBlendPerSecond = 10.0f;
    static constexpr float kBlendDone = 1e-5f;  // a blend weight below this is over
    static constexpr float kImpactCooldown = 0.1f;

    Skeleton(Application& app, phys::b2Vec2 position, float scale, const std::string& texturePath, int16_t group,
             BodyUserData* parent);
    ~Skeleton() override;

    // One tick: both channels advance, blend, overlay, impact sound, then the body is posed.
    void Update() override;
    void Render() override;

    bool IsMainFinished() const;
    bool IsOverlayFinished() const;
    // The main channel passed `frame` during this tick (main time - main step <= frame <= main time).
    bool PassedFrame(float frame) const;

    // Appends the animation of an ".anm" file, or the placeholder when it cannot be read whole
    // (so every call appends exactly one). True when the file was read whole.
    bool LoadAnimation(const std::string& path);
    // Writes the first animation as an ".anm" file through a temporary file; false when there is
    // none or the write failed (the old file is then untouched).
    bool SaveAnimation(const std::string& path) const;

    // Step 5 of the tick: counts the cooldown down and plays the impact sound for a hard contact
    // (none: the body reported no part touching).
    void UpdateImpactSound(const ContactRecord* contact, float dt);

    std::unique_ptr<RagdollBody> body;
    std::vector<Animation> animations;
    float blendWeight = 0.0f;
    Pose blendSource;
    Pose sampledPose;
    Pose overlayPose;
    Pose outputPose;
    float mainTime = 0.0f;
    float mainSpeed = 1.0f;
    float mainStep = 0.0f;
    int mainIndex = 0;
    float overlayTime = 0.0f;
    float overlaySpeed = 1.0f;
    float overlayStep = 0.0f;
    int overlayIndex = -1;
    Sound* impactSound = nullptr;
    float impactCooldown = 0.0f;
    uint8_t playing = 1;
    uint8_t mainOneShot = 0;
    uint8_t overlayOneShot = 0;

private:
    const Animation* MainAnimation() const;
    const Animation* OverlayAnimation() const;
};

// A looping time that has passed the length, wrapped back into it as repeated subtraction would
// (a time equal to the length stays): one remainder, so a tiny length cannot stall the tick.
// A length of 0 or less holds the time at 0.
float WrapLoopTime(float time, float length);
