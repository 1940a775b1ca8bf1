/*
 * Turns stored animations into one pose per tick and hands it to the ragdoll body. Update advances
 * the channel times, samples the main animation, fades it against blendSource, lets the overlay
 * override single channels, then checks contacts for the impact sound before posing the body.
 * Times and lengths count frames, not seconds. The main and overlay indices select from the shared
 * animation list, and an index outside it means that channel has nothing to play.
 */
#include "characters/skeleton.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "characters/animation_file.h"
#include "characters/ragdoll_body.h"
#include "physics/physics_world.h"

float WrapLoopTime(float time, float length) {
    // Negated so that a NaN length also gives 0, and fmod never gets a zero divisor.
    if (!(length > 0.0f)) return 0.0f;
    if (!(time > length)) return time;
    const float rest = std::fmod(time, length);
    // With length 30, time 61.5 gives 1.5, but 60 gives 30 rather than 0, so the last frame is
    // still sampled.
    return rest == 0.0f ? length : rest;
}

Skeleton::Skeleton(Application& app, phys::b2Vec2 position, float scale, const std::string& texturePath,
                   int16_t group, BodyUserData* parent)
    : Entity(app), body(std::make_unique<RagdollBody>(app, position, scale, texturePath, group, parent)) {
    if (app.sound) app.sound->CreateSound("sound/bodyhit.wav", false, impactSound, true, SOUNDCAT_SOUND);
}

Skeleton::~Skeleton() {
    body.reset();
    if (impactSound && app.sound) app.sound->DeleteSound(impactSound);
}

const Animation* Skeleton::MainAnimation() const {
    return mainIndex >= 0 && mainIndex < static_cast<int>(animations.size()) ? &animations[mainIndex] : nullptr;
}

const Animation* Skeleton::OverlayAnimation() const {
    return overlayIndex >= 0 && overlayIndex < static_cast<int>(animations.size()) ? &animations[overlayIndex]
                                                                                    : nullptr;
}

void Skeleton::Update() {
    const float dt = static_cast<float>(app.tickDt);
    mainStep = playing ? kFramesPerSecond * dt * mainSpeed : 0.0f;
    overlayStep = playing ? kFramesPerSecond * dt * overlaySpeed : 0.0f;

    if (const Animation* main = MainAnimation()) {
        if (!mainOneShot) {
            mainTime = WrapLoopTime(mainTime + mainStep, main->length);
            main->SampleLooped(mainTime, sampledPose);
        } else {
            // The last step may overshoot the length, so sampling clamps.
            if (mainTime < main->length) mainTime += mainStep;
            main->SampleClamped(mainTime, sampledPose);
        }
    }

    // The blend runs with the main channel, so it is frozen while nothing plays.
    if (playing) {
        // A weight of 1 fades in 0.1 s at mainSpeed 1 and in 0.05 s at 2.
        blendWeight -= kBlendPerSecond * dt * mainSpeed;
        // Twelve float steps of 1/12 leave a trace of rounding; it would hold the blend a 13th tick.
        if (blendWeight < kBlendDone) blendWeight = 0.0f;
    }
    // A finished blend hands the sampled pose on as it is: interpolating at 0 would still turn
    // every angle through atan2, which moves stored key values by a rounding step.
    if (blendWeight > 0.0f) LerpPose(sampledPose, outputPose, blendSource, blendWeight);
    else outputPose = sampledPose;

    if (const Animation* overlay = OverlayAnimation()) {
        // Past the end, the time alternates between the length and one step beyond, so
        // IsOverlayFinished stays true.
        if (overlayTime <= overlay->length) overlayTime += overlayStep;
        else overlayTime = overlay->length;
        overlay->SampleClamped(overlayTime, overlayPose);
        for (float Pose::*channel : POSE_CHANNEL)
            if (overlayPose.*channel != kOverlayPassThrough) outputPose.*channel = overlayPose.*channel;
    }

    ContactRecord* contact = nullptr;
    const uint8_t part = body->TouchingPart(&contact);
    UpdateImpactSound(part ? contact : nullptr, dt);

    // Mirroring a copy after the overlay flips both channels together and leaves outputPose
    // unmirrored.
    body->pose = outputPose;
    if (!body->FacingRight()) MirrorPose(body->pose);
    body->ApplyPose();
}

void Skeleton::UpdateImpactSound(const ContactRecord* contact, float dt) {
    // Counted down before the contact check, so the cooldown also runs out while nothing is
    // touched.
    if (impactCooldown > 0.0f) impactCooldown -= dt;
    if (impactCooldown > 0.0f || !contact) return;
    const float speed = contact->velocity.Length();
    if (!(speed > 0.15f)) return;
    // Cosine between velocity and a unit normal: for normal (0, 1), velocity (3, 4) gives 0.8 and
    // sounds, while the more glancing (4, 3) gives 0.6 and stays silent.
    const float along = (contact->normal.x * contact->velocity.x + contact->normal.y * contact->velocity.y) / speed;
    if (!(std::fabs(along) > 0.75f)) return;
    if (!impactSound || !app.sound) return;
    // Speed 1 gives volume 0.5; from speed 4 it is capped at 1.
    impactSound->ownVolume = std::min(1.0f, 0.5f * std::sqrt(speed));
    app.sound->ApplyVolume(impactSound);
    impactSound->SetPosition(contact->position.x * 20.0f, contact->position.y * 20.0f);
    impactSound->Play();
    impactCooldown = kImpactCooldown;
}

void Skeleton::Render() { body->Draw(0.05f); }

bool Skeleton::IsMainFinished() const {
    const Animation* main = MainAnimation();
    // A looping animation also counts as finished on a tick that lands exactly on its length.
    return !main || main->length <= mainTime;
}

bool Skeleton::IsOverlayFinished() const {
    const Animation* overlay = OverlayAnimation();
    return !overlay || overlay->length <= overlayTime;
}

bool Skeleton::PassedFrame(float frame) const { return mainTime - mainStep <= frame && frame <= mainTime; }

bool Skeleton::LoadAnimation(const std::string& path) {
    // Growing the vector can move its elements, so pointers from MainAnimation or OverlayAnimation
    // must not be kept across this call.
    animations.emplace_back();
    return LoadAnimationFile(path, animations.back());
}

bool Skeleton::SaveAnimation(const std::string& path) const {
    return !animations.empty() && SaveAnimationFile(path, animations.front());
}
