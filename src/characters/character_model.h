#pragma once

// The animated look of a character: it reads the character's animation list, maps the names to
// the skeleton's animations, keeps the word of state flags the controller sets and, every tick,
// chooses the looping animation those flags call for. Owned and updated by its character.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "physics/box2d_math.h"
#include "world/entity.h"

class Skeleton;
struct BodyUserData;

enum ModelFlag : uint32_t {
    MODEL_SCRIPTED = 0x2,
    MODEL_MOVING = 0x4,
    MODEL_CROUCH = 0x8,
    MODEL_SLOW = 0x10,
    MODEL_CRAWL = 0x20,
    MODEL_AIRBORNE = 0x40,
    MODEL_LIE = 0x80,
    MODEL_HANGING = 0x100,
    MODEL_HOLDING = 0x200,
    MODEL_HELD = 0x400,
    MODEL_STEALTH = 0x800,
    MODEL_LADDER = 0x1000,
    MODEL_LADDER_UP = 0x2000,
    MODEL_ONESHOT_MAIN = 0x4000,
    MODEL_ONESHOT_OVERLAY = 0x8000,
};

class CharacterModel : public Entity {
public:
    static constexpr const char* kAnimationList = "anim/default_char.anc";
    static constexpr float kScale = 3.2f;
    static constexpr int16_t kPartGroup = -2;

    // The skeleton at `position` (m), then every animation of the list, entry k as animation k.
    CharacterModel(Application& app, phys::b2Vec2 position, const std::string& texturePath, BodyUserData* parent);
    ~CharacterModel() override;

    // The choice, then the skeleton's tick.
    void Update() override;
    void Render() override;

    // Switches the looping main channel to the named animation, blending from the current pose;
    // the running animation's name, or a name the list lacks, changes nothing.
    void Play(std::string_view name);
    // Plays the named animation once on the main channel (restarting it when it already runs) or
    // on the overlay channel.
    void PlayOnce(std::string_view name, bool overlay);
    void SetFlag(int bit, bool on);
    bool HasFlags(uint32_t bits) const { return (flags & bits) == bits; }
    // Ends finished one-shots and, unless a main one-shot runs or a cutscene drives the model,
    // plays the looping animation the flags call for.
    void ChooseAnimation();
    // Moving on foot: what the player's footstep sounds follow.
    bool IsWalkingOnFoot() const;

    std::unique_ptr<Skeleton> skeleton;
    std::map<std::string, int, std::less<>> names;
    uint32_t flags = 0;
    int entryCount = 0;

private:
    // The index of a name, or -1.
    int Find(std::string_view name) const;
};

// The looping animation for a word of flags (the first row of the table that matches).
const char* ChooseAnimationName(uint32_t flags);
