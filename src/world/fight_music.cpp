/*
 * Fades one looping track in and out by how many ticks have passed since an enemy last fought. An
 * enemy's call to OnFightStarted raises the target volume, and Update then moves the volume, runs
 * the hold timer down and lowers the target once it is spent. Without a sound system no track is
 * made and only the numbers run.
 */
#include "world/fight_music.h"

#include "app/application.h"
#include "audio/sound_system.h"

FightMusic::FightMusic(Application& app) : Entity(app) {
    type = ENTITY_FIGHT_MUSIC;
    if (!app.sound) return;
    app.sound->CreateSound("music/fight_1.ogg", true, music, false, SOUNDCAT_MUSIC);
    music->ownVolume = 0.0f;
    app.sound->ApplyVolume(music);
    music->Play();
}

FightMusic::~FightMusic() {
    if (music && app.sound) app.sound->DeleteSound(music);
}

bool FightMusic::IsAnyEnemyFighting() const {
    for (const FightingParticipant* enemy : enemies)
        if (enemy->IsFighting()) return true;
    return false;
}

void FightMusic::OnFightStarted() {
    if (IsAnyEnemyFighting()) return;
    fade.targetValue = 1.0f;
    // The full hold keeps Update from dropping the target again before the caller itself counts as
    // fighting.
    holdTimer = kHoldSeconds;
}

void FightMusic::Update() {
    const float dt = static_cast<float>(app.tickDt);
    const bool fighting = IsAnyEnemyFighting();
    if (fighting) holdTimer = kHoldSeconds;
    fade.Step(kFadePerSecond * dt);
    if (holdTimer > 0.0f) holdTimer -= dt;
    if (music && app.sound) {
        music->ownVolume = fade.currentValue;
        app.sound->ApplyVolume(music);
    }
    if (!fighting && holdTimer <= 0.0f) {
        fade.targetValue = 0.0f;
        holdTimer = 0.0f;
    }
}
