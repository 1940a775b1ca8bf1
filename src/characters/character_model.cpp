/*
 * Keeps a skeleton on the animation that fits the character's state flags. Update first lets
 * ChooseAnimation turn the flags into a name, which Play looks up and makes the skeleton's main
 * animation, and then updates the skeleton. PlayOnce takes over the main or the overlay channel
 * until the skeleton reports it finished; ChooseAnimation then clears the model's flag and the
 * skeleton's one-shot marker together.
 */
#include "characters/character_model.h"

#include "characters/animation_list.h"
#include "characters/skeleton.h"

CharacterModel::CharacterModel(Application& app, phys::b2Vec2 position, const std::string& texturePath,
                               BodyUserData* parent)
    : Entity(app), skeleton(std::make_unique<Skeleton>(app, position, kScale, texturePath, kPartGroup, parent)) {
    const AnimationList list = LoadAnimationList(kAnimationList);
    entryCount = list.announced;
    for (size_t k = 0; k < list.entries.size(); ++k) {
        // `names` holds list positions, so each LoadAnimation call has to add exactly one
        // animation, even for an unreadable file, or later names would point at the wrong one. Of
        // two entries with the same name the later wins.
        skeleton->LoadAnimation(list.entries[k].path);
        names[list.entries[k].name] = static_cast<int>(k);
    }
    // The main channel always names an animation: without a list a still pose stands in.
    if (skeleton->animations.empty()) skeleton->animations.push_back(Animation::Placeholder());
}

CharacterModel::~CharacterModel() {
    skeleton.reset();
    names.clear();
}

void CharacterModel::Update() {
    ChooseAnimation();
    skeleton->Update();
}

void CharacterModel::Render() { skeleton->Render(); }

int CharacterModel::Find(std::string_view name) const {
    const auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

void CharacterModel::Play(std::string_view name) {
    const int index = Find(name);
    // The animation already set is left to run on, which lets ChooseAnimation call this on every
    // update. An unknown name changes nothing.
    if (index < 0 || index == skeleton->mainIndex) return;
    skeleton->blendWeight = 1.0f;
    skeleton->blendSource = skeleton->sampledPose;
    skeleton->mainIndex = index;
}

void CharacterModel::PlayOnce(std::string_view name, bool overlay) {
    const int index = Find(name);
    if (index < 0) return;
    if (!overlay) {
        flags |= MODEL_ONESHOT_MAIN;
        skeleton->mainOneShot = 1;
        // Starts over even when the same animation is already set; only a change of animation sets
        // up a blend.
        skeleton->mainTime = 0.0f;
        if (index != skeleton->mainIndex) {
            skeleton->blendWeight = 1.0f;
            skeleton->blendSource = skeleton->sampledPose;
            skeleton->mainIndex = index;
        }
        return;
    }
    // An overlay one-shot already under way keeps its time and only has its animation swapped.
    if (!skeleton->overlayOneShot) {
        flags |= MODEL_ONESHOT_OVERLAY;
        skeleton->overlayOneShot = 1;
        skeleton->overlayTime = 0.0f;
    }
    skeleton->overlayIndex = index;
}

void CharacterModel::SetFlag(int bit, bool on) {
    // Shifting a 32-bit value by a negative number or by 32 and more is undefined, so such bits
    // are ignored.
    if (bit < 0 || bit > 31) return;
    const uint32_t mask = 1u << bit;
    flags = on ? flags | mask : flags & ~mask;
}

void CharacterModel::ChooseAnimation() {
    if (flags & MODEL_ONESHOT_MAIN) {
        // Until the main one-shot ends nothing below runs: neither a change of flags nor the end
        // of an overlay is acted on.
        if (!skeleton->IsMainFinished()) return;
        flags &= ~MODEL_ONESHOT_MAIN;
        skeleton->mainOneShot = 0;
    }
    if ((flags & MODEL_ONESHOT_OVERLAY) && skeleton->IsOverlayFinished()) {
        flags &= ~MODEL_ONESHOT_OVERLAY;
        skeleton->overlayOneShot = 0;
        skeleton->overlayIndex = -1;
    }
    // One-shots are still ended above; only the choice by flags is left out.
    if (flags & MODEL_SCRIPTED) return;
    Play(ChooseAnimationName(flags));
}

bool CharacterModel::IsWalkingOnFoot() const {
    return (flags & MODEL_MOVING) &&
           !(flags & (MODEL_CRAWL | MODEL_AIRBORNE | MODEL_HANGING | MODEL_STEALTH | MODEL_ONESHOT_MAIN));
}

// The first match wins, so the order is the priority: holding, crouching and moving together give
// "grb_wk", not "crouchrun". `has` wants all the bits it is given, so MODEL_LIE without
// MODEL_CRAWL has no effect.
const char* ChooseAnimationName(uint32_t flags) {
    const auto has = [flags](uint32_t bits) { return (flags & bits) == bits; };
    const bool moving = has(MODEL_MOVING);
    if (has(MODEL_HANGING)) return "hangon";
    if (has(MODEL_LADDER | MODEL_MOVING | MODEL_LADDER_UP)) return "ldr_up";
    if (has(MODEL_LADDER | MODEL_MOVING)) return "ldr_dn";
    if (has(MODEL_LADDER)) return "ldr_st";
    if (has(MODEL_CRAWL | MODEL_LIE)) return "lie";
    if (has(MODEL_CRAWL)) return "crawl";
    if (moving) {
        if (has(MODEL_HOLDING)) return "grb_wk";
        if (has(MODEL_HELD)) return "gbd_wk";
        if (has(MODEL_AIRBORNE)) return "fly";
        if (has(MODEL_STEALTH)) return has(MODEL_CROUCH) ? "stealthcrouch" : "stealthwalk";
        if (has(MODEL_CROUCH)) return "crouchrun";
        if (has(MODEL_SLOW)) return "slow_walk";
        return "run";
    }
    if (has(MODEL_HOLDING)) return "grb_st";
    if (has(MODEL_HELD)) return "gbd_st";
    if (has(MODEL_AIRBORNE)) return "fly";
    if (has(MODEL_CROUCH)) return "crouch";
    return "stand";
}
