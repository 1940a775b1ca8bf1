/*
 * Tracks the outcome of a level through two flags, completed and failed, and an end timer.
 * Activate sets the first and Update the second; both stop the fight music and play their own
 * sound. Update then counts the timer down and, once it has run out, turns key presses into state
 * requests. RenderHUD reads the same flags to choose the texts, and also advances the banner.
 */
#include "game/single_player_mission.h"

#include "app/application.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "characters/player.h"
#include "game/mission_hud.h"
#include "input/input_system.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/fight_music.h"

SinglePlayerMission::SinglePlayerMission(Application& app, EntityManager& manager) : Entity(app) {
    type = ENTITY_MISSION;
    name = kName;
    // Both lookups happen once, here, so the player and the music must be in the manager before
    // the mission is built. Either may be null, and later uses check for it.
    player = static_cast<Player*>(manager.FindByType(ENTITY_PLAYER));
    fightMusic = static_cast<FightMusic*>(manager.FindByType(ENTITY_FIGHT_MUSIC));
    // The banner's rectangle reaches 320 to each side of its centre, so -320 spans -640 to 0, just
    // off the left edge. The target 320 set on completion spans 0 to 640.
    banner.currentValue = banner.targetValue = -320.0f;
    app.sound->CreateSound("music/mission_cmpl.ogg", false, completeSound, false, SOUNDCAT_MUSIC);
    app.sound->CreateSound("music/mission_fail.ogg", false, failSound, false, SOUNDCAT_MUSIC);
}

SinglePlayerMission::~SinglePlayerMission() {
    app.sound->DeleteSound(completeSound);
    app.sound->DeleteSound(failSound);
}

void SinglePlayerMission::StopFightMusic() {
    if (fightMusic && fightMusic->music) fightMusic->music->Stop();
}

void SinglePlayerMission::Update() {
    // The camera stops following once the mission is completed, but still follows after a failure.
    if (!completed && player) {
        manager->camera[0] = player->cameraFocus[0];
        manager->camera[1] = player->cameraFocus[1];
        if (app.sound->HasDevice()) app.sound->SetListenerPosition(player->cameraFocus[0], player->cameraFocus[1], 0);
    }
    // Written as a negated comparison so that a health that is not a number also counts as death.
    // The failed flag makes the music stop and the sound play once.
    if (player && !(player->health > 0) && !failed) {
        failed = true;
        StopFightMusic();
        if (failSound) failSound->Play();
    }
    const float dt = static_cast<float>(app.tickDt);
    if (endTimer > 0) endTimer -= dt;
    if ((completed || failed) && endTimer <= 0) {
        if (app.input->AnyKeyPressed()) app.RequestState(STATE_MAIN_MENU);
        // Enter down now or at the previous tick restarts; asked second, this request wins.
        if (app.input->GetKeyState(KEY_ENTER) != KEY_UP) app.RequestState(STATE_PLAY);
    }
    // Refilled on every tick while the mission runs, so the countdown starts from a full second
    // when it ends. It comes after the countdown; with ticks of 0.02 the wait lasts about 50 of
    // them.
    if (!completed && !failed) endTimer = kEndWaitSeconds;
}

bool SinglePlayerMission::Activate(Entity* source) {
    // The completed check keeps a repeated activation from restarting the sound.
    if (source && source->type == ENTITY_TRIGGER_MISSION && !completed) {
        completed = true;
        if (player) {
            player->diveAngle = 0;
            player->controlLock = true;
            player->weaponLock = true;
        }
        banner.targetValue = 320.0f;
        StopFightMusic();
        if (completeSound) completeSound->Play();
    }
    return false;
}

void SinglePlayerMission::RenderHUD() {
    using namespace mission_hud;
    Renderer& renderer = *app.renderer;
    if (player) {
        renderer.DrawFilledRect(PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT, PANEL_COLOUR);
        // Health 50 gives a bar 23 pixels tall, drawn from y 105 down to 128, with red 250 - 69 =
        // 181.
        const HealthBar bar = MissionHealthBar(player->health);
        renderer.DrawFilledRect(BAR_X, BAR_BOTTOM - bar.height, BAR_WIDTH, bar.height, bar.colour);
    }
    Font* font = renderer.UsableDefaultFont();
    if (completed) {
        // The slide advances here, once per HUD draw, and not in Update.
        banner.Step(kBannerSpeed * static_cast<float>(app.tickDt));
        renderer.DrawFilledRect(0, 224, 640, 32, BANNER_BAND_COLOUR);
        if (font)
            font->DrawTextInRect(BANNER_TEXT, BANNER_TEXT_COLOUR, TEXT_CENTER_X | TEXT_CENTER_Y,
                                 FloatRect{banner.currentValue - 320, banner.currentValue + 320, 0, 480});
    }
    if ((completed || failed) && font)
        font->DrawTextInRect(RETRY_TEXT, endTimer > 0 ? RETRY_WAIT_COLOUR : RETRY_READY_COLOUR, TEXT_CENTER_X,
                             FloatRect{200, 440, 300, 400});
}
