// The whole program on the player's course, played through the window's own event queue as a
// person plays it: walk off the ledge, run, jump, roll, dive and get up, shoot the wall, reload,
// stand for a look, dive again, pause with Escape while the game is slowed and quit to the menu.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/sound_system.h"
#include "characters/player.h"
#include "game/play_state.h"
#include "game/scripted_play.h"
#include "gui/gui_panel.h"
#include "gui/gui_button.h"
#include "menus/main_menu_state.h"
#include "menus/pause_menu.h"
#include "platform/data_file.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"
#include "world/perception_board.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr float WALL_LEFT = 1968.0f;  // the course's wall, pixels

void CopyCourse() {
    fs::create_directories("player_course");
    for (const auto& entry : fs::directory_iterator(PLAYER_COURSE_DIR))
        fs::copy_file(entry.path(), fs::path("player_course") / entry.path().filename());
    InstallTestFalloff();
}

}  // namespace

TEST(PlayerEndToEnd, PlaysTheCourseAndLeavesSlowMotionBehind) {
    TempDataDir dir;
    CopyCourse();
    ScriptedClock clock;
    Application app(ScriptedGameOptions(clock));
    app.settings["LevelName"] = "player_course/player_course.lev";
    app.ChangeState(STATE_PLAY);
    auto* play = dynamic_cast<PlayState*>(app.currentState.get());
    ASSERT_NE(play, nullptr);
    auto* player = static_cast<Player*>(play->manager->FindByType(ENTITY_PLAYER));
    ASSERT_NE(player, nullptr);
    auto* board = static_cast<PerceptionBoard*>(play->manager->FindByType(ENTITY_PERCEPTION));
    auto* effects = static_cast<HitEffects*>(play->manager->FindByType(ENTITY_HIT_EFFECTS));
    ASSERT_TRUE(board && effects);
    const float smokeTime = effects->Find(HIT_SMOKE)->eventTime;

    WindowHands hands(app);
    ScriptPhases phases;
    int smoke = 0;
    float healthAfterFall = 0;
    bool rolled = false, dived = false, gotUp = false, sawCentre = false, leftSlowed = false;
    float healthAtLook = 0;
    int loadedAtLook = 0, reserveAtLook = 0;
    std::vector<uint32_t> centre;
    int backBufferWidth = 0, backBufferHeight = 0;
    app.loopObserver = [&](LoopStep step) {
        if (step == LOOP_TICK && phases.phase < 13) {
            // A burst of smoke at the wall posts its impact once, in the tick of the hit.
            for (const PerceptionEvent& e : board->events)
                smoke += e.kind == PERCEPT_BULLET_HIT && e.timeLeft == smokeTime && std::fabs(e.x - WALL_LEFT) < 4;
        }
        if (step == LOOP_END_FRAME && phases.phase == 11 && phases.Since() == 60) {
            GlDevice& device = *app.renderer->GetDevice();
            uint32_t w = 0, h = 0;
            app.renderer->GetBackBufferSize(w, h);
            centre = device.ReadPixels(device.GetBackBuffer(), int(w) / 2 - 10, int(h) / 2 - 20, 20, 40);
            backBufferWidth = int(w);
            backBufferHeight = int(h);
            sawCentre = true;
            healthAtLook = player->health;
            if (Weapon* weapon = player->inventory->CurrentWeapon()) {
                loadedAtLook = weapon->loaded;
                reserveAtLook = weapon->reserve;
            }
        }
        if (step != LOOP_PUMP) return;
        phases.Frame();
        if (phases.phase >= 14) return;
        const float x = player->body->GetPosition().x * 20;
        Weapon* pistol = player->inventory->WeaponCount() ? player->inventory->weapons[0] : nullptr;
        switch (phases.phase) {
            case 0:  // Walk right off the ledge.
                hands.Focus();
                hands.Point(320, 240);
                hands.Key(SDL_SCANCODE_D, true);
                phases.Next();
                break;
            case 1:  // The fall from the ledge hurts.
                if (player->health < 100 && player->groundTimer > 0) {
                    healthAfterFall = player->health;
                    phases.Next();
                }
                break;
            case 2:  // Run, then jump.
                if (phases.Since() == 30) hands.Key(SDL_SCANCODE_SPACE, true);
                if (phases.Since() == 31) {
                    hands.Key(SDL_SCANCODE_SPACE, false);
                    phases.Next();
                }
                break;
            case 3:  // Crouch in the air: a roll on landing.
                if (phases.Since() == 8) hands.Key(SDL_SCANCODE_LCTRL, true);
                if (player->lastStartedAction == ACTION_ROLL) {
                    rolled = true;
                    phases.Next();
                }
                break;
            case 4:
                if (player->action == ACTION_NONE) {
                    hands.Key(SDL_SCANCODE_LCTRL, false);
                    phases.Next();
                }
                break;
            case 5:  // A forward dive.
                if (phases.Since() == 30) hands.Key(SDL_SCANCODE_LSHIFT, true);
                if (phases.Since() == 31) {
                    hands.Key(SDL_SCANCODE_LSHIFT, false);
                    dived = player->diveAngle == 90.0f;
                    phases.Next();
                }
                break;
            case 6:  // Up again with a jump.
                if (phases.Since() == 40) hands.Key(SDL_SCANCODE_SPACE, true);
                if (phases.Since() == 41) {
                    hands.Key(SDL_SCANCODE_SPACE, false);
                    gotUp = player->diveAngle == 0.0f;
                    phases.Next();
                }
                break;
            case 7:  // On to within 300 px of the wall.
                if (x > WALL_LEFT - 280) {
                    hands.Key(SDL_SCANCODE_D, false);
                    hands.Point(639, 225);
                    phases.Next();
                }
                break;
            case 8:  // Choose the pistol with the wheel and draw it.
                if (phases.Since() == 30) hands.Wheel(1);
                if (phases.Since() == 32) hands.Button(true);
                if (phases.Since() == 33) hands.Button(false);
                if (phases.Since() > 33 && player->inventory->CurrentWeapon()) phases.Next();
                break;
            case 9:  // Three shots.
                if (phases.Since() > 20 && phases.Since() % 30 == 0) hands.Button(true);
                if (phases.Since() > 20 && phases.Since() % 30 == 1) hands.Button(false);
                if (pistol && pistol->loaded == 17) phases.Next();
                break;
            case 10:  // Reload once the bullets have landed.
                if (phases.Since() == 60) hands.Key(SDL_SCANCODE_R, true);
                if (phases.Since() == 61) hands.Key(SDL_SCANCODE_R, false);
                if (phases.Since() > 61 && pistol && pistol->loaded == 20) {
                    hands.Point(320, 240);
                    phases.Next();
                }
                break;
            case 11:  // Stand for a look at the screen's centre.
                if (sawCentre) phases.Next();
                break;
            case 12:  // Dive again and leave while slowed.
                if (phases.Since() == 1) hands.Key(SDL_SCANCODE_A, true);
                if (phases.Since() == 20) hands.Key(SDL_SCANCODE_LSHIFT, true);
                if (phases.Since() == 21) hands.Key(SDL_SCANCODE_LSHIFT, false);
                if (phases.Since() > 21 && app.timeScale < 0.5) {
                    leftSlowed = true;
                    hands.Key(SDL_SCANCODE_ESCAPE, true);
                    phases.Next();
                }
                break;
            case 13:  // Escape paused the game: "Quit game" on the pause menu.
                if (phases.Since() == 2) hands.Key(SDL_SCANCODE_ESCAPE, false);
                if (phases.Since() == 4) {
                    EXPECT_TRUE(play->paused && play->pauseMenu->root->visible);
                    const Widget* quit = play->pauseMenu->quitButton;
                    hands.Point(int(quit->x + quit->w / 2), int(quit->y + quit->h / 2));
                }
                if (phases.Since() == 6) hands.Button(true);
                if (phases.Since() == 7) {
                    hands.Button(false);
                    phases.Next();
                }
                break;
        }
    };

    ASSERT_FALSE(app.BeginRun());
    for (int i = 0; i < 4000 && phases.phase < 14; ++i) {
        clock.now += 1.0 / 60;
        ASSERT_FALSE(app.RunFrame()) << "frame " << i;
    }
    ASSERT_EQ(phases.phase, 14) << "the script stopped in phase " << phases.phase;
    for (int i = 0; i < 3; ++i) {
        clock.now += 1.0 / 60;
        app.RunFrame();
    }
    EXPECT_NEAR(healthAfterFall, 60.0f, 3.0f) << "the fall from the ledge";
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(dived);
    EXPECT_TRUE(gotUp);
    EXPECT_EQ(smoke, 3) << "three smoke bursts at the wall";
    EXPECT_NEAR(healthAtLook, 60.0f, 3.0f);
    EXPECT_EQ(loadedAtLook, 20);
    EXPECT_EQ(reserveAtLook, 37);
    ASSERT_TRUE(leftSlowed);

    // The player stood lit at the centre of the screen: pixels unlike the fixed night background
    // drawn there (read from its 24-bit file, top row first; its dither moves a channel by 2).
    ASSERT_EQ(centre.size(), 20u * 40u);
    std::vector<uint8_t> sky;
    ASSERT_EQ(ReadDataFile(std::string(GAME_DATA_DIR) + "/other/NY_bgr.tga", 1u << 22, sky), DATA_FILE_OK);
    ASSERT_EQ(sky.size(), 18u + 640u * 480u * 3u);
    int lit = 0;
    for (int i = 0; i < int(centre.size()); ++i) {
        const int sx = (backBufferWidth / 2 - 10 + i % 20) * 640 / backBufferWidth;
        const int sy = (backBufferHeight / 2 - 20 + i / 20) * 480 / backBufferHeight;
        const uint8_t* bgr = &sky[18 + (size_t(sy) * 640 + sx) * 3];
        const uint32_t rgb = centre[i] & 0xFFFFFF;
        const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        const int difference = std::abs(r - bgr[2]) + std::abs(g - bgr[1]) + std::abs(b - bgr[0]);
        lit += difference > 10;
    }
    EXPECT_GT(lit, 100) << "pixels of the player at the centre";

    // Quit game left the level for the main menu with the game and every sound at full speed.
    EXPECT_NE(dynamic_cast<MainMenuState*>(app.currentState.get()), nullptr);
    EXPECT_EQ(app.timeScale, 1.0);
    for (const auto& sound : app.sound->Sounds())
        if (sound->loaded) { EXPECT_EQ(sound->GetVoiceFrequency(), sound->baseFrequency); }
    app.loopObserver = nullptr;
    app.EndRun();
}
