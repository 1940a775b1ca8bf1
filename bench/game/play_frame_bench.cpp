// One play frame (two ticks of update, then the world pass and the HUD) of a lit arena on the
// offscreen device: 20 alerted, armed guards within 700 px of the player firing at him (he cannot
// die), against the same arena with the player alone. The goal is at most 2 x; the ratio is
// printed after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "game/play_state.h"
#include "offscreen_application.h"
#include "physics/physics_world.h"
#include "ratio_reporter.h"
#include "render/renderer.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"

namespace {

// The game's application in a run directory of its own, making and playing arenas.
struct Arena {
    // The test level's blocks, four lights, the player in the middle and `guards` armed guards
    // spread within 700 px of him on both sides.
    std::string Level(int guards) {
        const std::string name = "arena_" + std::to_string(guards);
        std::ofstream entities(name + ".ent");
        entities << 5 + 2 * guards << "\nplayer 850 468\n";
        for (int i = 0; i < 4; ++i) entities << "staticpointlight " << 200 + 430 * i << " 250 420 255 220 180 255\n";
        for (int i = 0; i < guards; ++i) {
            const int x = 850 + (i % 2 ? 1 : -1) * (150 + 27 * (i / 2));
            entities << "enemy_human " << x << " 468\nweapon " << x << " 490 " << 1 + i % 2 << " 9\n";
        }
        std::ofstream(name + ".lev") << "level/test_level/test_level.blk " << name << ".ent spmap\n";
        return name + ".lev";
    }
    void Frame(PlayState& level) {
        for (int tick = 0; tick < 2; ++tick) {
            app->tickDt = 1.0 / 120;
            app->gameClock += app->tickDt;
            level.Update();
        }
        if (app->renderer->BeginFrame() == 1) {
            level.Draw();
            level.DrawOverlay();
            app->renderer->EndFrame();
        }
        app->physics->ClearContacts();
    }

    BenchRunDirectory dir{"play-frame-bench"};
    std::unique_ptr<Application> app = MakeIdleApplication();
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

void PlayFrames(benchmark::State& state, int guards) {
    Arena& a = TheArena();
    a.app->settings["LevelName"] = a.Level(guards);
    PlayState level(*a.app);
    auto* player = static_cast<Player*>(level.manager->FindByType(ENTITY_PLAYER));
    player->godMode = 1;
    // A second to pick up the guns at their feet, then every guard is set on the player.
    for (int i = 0; i < 60; ++i) a.Frame(level);
    for (const auto& entity : level.manager->entities)
        if (entity->type == ENTITY_ENEMY) static_cast<Enemy*>(entity.get())->TakeHit(0.0f, 0, player);
    for (int i = 0; i < 30; ++i) a.Frame(level);
    // The guards' rounds, before and after: what they fired during the timed frames.
    auto rounds = [&] {
        int count = 0;
        for (const auto& entity : level.manager->entities)
            if (entity->type == ENTITY_ENEMY)
                for (Weapon* weapon : static_cast<Enemy*>(entity.get())->inventory->weapons)
                    count += weapon->loaded + weapon->reserve;
        return count;
    };
    const int before = rounds();
    for (auto _ : state) {
        player->health = 100.0f;
        a.Frame(level);
    }
    int alerted = 0;
    for (const auto& entity : level.manager->entities)
        if (entity->type == ENTITY_ENEMY) alerted += static_cast<Enemy*>(entity.get())->alerted != 0;
    state.counters["alerted"] = alerted;
    state.counters["rounds_fired"] = before - rounds();
}
void BM_PlayFramePlayerAlone(benchmark::State& state) { PlayFrames(state, 0); }
void BM_PlayFrameTwentyGuards(benchmark::State& state) { PlayFrames(state, 20); }
BENCHMARK(BM_PlayFramePlayerAlone)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayFrameTwentyGuards)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintRatio("BM_PlayFrameTwentyGuards", "BM_PlayFramePlayerAlone", "player-alone",
                            "a play frame with 20 firing guards");
    });
}
