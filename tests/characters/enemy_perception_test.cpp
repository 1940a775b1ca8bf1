// What a guard hears on the board and sees under the level's lights, and what it does about it.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/enemy_view.h"
#include "characters/turret.h"
#include "enemy_world.h"
#include "platform/message_box.h"
#include "weapons/pistol.h"
#include "world/static_point_light.h"

namespace {

// Puts a guard at a fixed spot on the test floor, gives it a heard event, a hand-written stimulus
// list or a player to see, and checks the task, flags and timers that follow. GuardLevel turns a
// wanted strength into a board event and waits in game time for a task; LitLevel adds a player and
// an optional light on top. The event or player has to be in place before the tick that should
// react, because many checks read the guard right after a single tick. The tables for the sign and
// the sight value call their functions directly and need no world.
constexpr float GUARD_X = 500.0f;

// A timed task runs its sub task until the timer ends and then hands over to the next one. A null
// sub task is a plain pause, so all three pointers are needed to tell a pause from an
// investigation.
bool Timed(const Enemy& e, EnemyTask sub, EnemyTask next) {
    return e.task == &Enemy::TaskTimed && e.subTask == sub && e.nextTask == next;
}

class GuardLevel : public EnemyWorld {
public:
    // An event `strength` strong at the guard, perceived in exactly one tick.
    void Hear(int kind, float strength, float dx = 70.0f) {
        // Solves strength = 1 - distance / radius for the radius: 0.3 at 70 pixels gives 100, 0.6
        // gives 175. The strength must stay below 1, or the division fails. The result holds only
        // for a guard still standing at GUARD_X.
        const float radius = dx / (1.0f - strength);
        board->Post(kind, GUARD_X + dx, STAND_Y, radius, 0.01f);
    }
    // Frames until the guard's task is `task`, the camera following it; the game seconds that
    // took, or -1.
    float SecondsUntil(const Enemy& e, EnemyTask task, float limit) {
        // Time is read from the game clock and the task only after a whole frame, so the answer
        // comes in steps of two ticks (1/60 s). A task that starts and ends between two checks
        // goes unnoticed.
        const double start = app().gameClock;
        while (app().gameClock - start < limit) {
            Camera(e.body->GetPosition().x * 20.0f, 300.0f);
            Frame();
            if (e.task == task) return static_cast<float>(app().gameClock - start);
        }
        return -1.0f;
    }
};

TEST(EnemyHearing, AnImpactOfPointThreeIsInvestigatedForTenSeconds) {
    GuardLevel w;
    Enemy& e = *w.AddEnemy(GUARD_X);
    // Faces the guard away from the impact, which lands 70 pixels to its right, so that the turn
    // can be seen.
    e.facing = 0;
    w.Hear(PERCEPT_BULLET_HIT, 0.3f);
    w.Tick();
    EXPECT_TRUE(Timed(e, &Enemy::TaskWalk, &Enemy::TaskPatrol));
    EXPECT_EQ(e.suspicious, 1);
    EXPECT_EQ(e.alerted, 0);
    EXPECT_EQ(e.facing, 1) << "turned toward the impact";
    EXPECT_NEAR(e.targetPoint.x * 20.0f, GUARD_X + 70.0f, 1e-3f);
    EXPECT_NEAR(w.SecondsUntil(e, &Enemy::TaskPatrol, 12.0f), 10.0f, 0.05f);
    // The suspicion flag is checked one patrol tick after the task has changed back, not at the
    // moment of the change.
    w.Tick();
    EXPECT_EQ(e.suspicious, 0);
}

TEST(EnemyHearing, AnImpactOfPointSixAlertsPausesRushesAndAttacks) {
    GuardLevel w;
    Enemy& e = *w.AddEnemy(GUARD_X);
    w.Hear(PERCEPT_BULLET_HIT, 0.6f);
    w.Tick();
    EXPECT_EQ(e.alerted, 1);
    EXPECT_TRUE(Timed(e, nullptr, &Enemy::TaskRush));
    // The rush lasts a single tick and is polled once per two-tick frame, so it is caught only
    // when it begins on a frame's second tick. An extra tick before this line, or another
    // ticksPerFrame, can make the wait miss it.
    EXPECT_NEAR(w.SecondsUntil(e, &Enemy::TaskRush, 2.0f), 1.0f, 0.02f);
    w.Tick();
    EXPECT_TRUE(e.task == &Enemy::TaskAttack) << "the rush lasts one tick";
}

TEST(EnemyHearing, ShotsNoisesAndWhatIsIgnored) {
    struct Row {
        const char* what;
        int kind;
        float strength;
        EnemyTask next;  // of the pause, or none for an investigation
        bool alerted, suspicious;
    };
    // The pairs of rows bracket the limits: a shot alerts somewhere between 0.35 and 0.45, and a
    // step is noticed somewhere between 0.2 and 0.3. The guards' own sounds are ignored even at
    // 0.9.
    const Row rows[] = {
        {"a player's shot of 0.45", PERCEPT_PLAYER_SHOT, 0.45f, &Enemy::TaskAttack, true, false},
        {"a player's shot of 0.35", PERCEPT_PLAYER_SHOT, 0.35f, &Enemy::TaskPatrol, false, true},
        {"a step of 0.3", PERCEPT_PLAYER_NOISE, 0.3f, &Enemy::TaskPatrol, false, true},
        {"a step of 0.2", PERCEPT_PLAYER_NOISE, 0.2f, nullptr, false, false},
        {"a guard's shot", PERCEPT_ENEMY_SHOT, 0.9f, nullptr, false, false},
        {"a cry", PERCEPT_ENEMY_HURT, 0.9f, nullptr, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GuardLevel w;
        Enemy& e = *w.AddEnemy(GUARD_X);
        w.Hear(row.kind, row.strength);
        w.Tick();
        EXPECT_EQ(e.alerted, row.alerted);
        EXPECT_EQ(e.suspicious, row.suspicious);
        // A null next task marks an event to be ignored, which must leave the guard on patrol.
        if (!row.next) {
            EXPECT_TRUE(e.task == &Enemy::TaskPatrol);
        } else if (row.alerted) {
            EXPECT_TRUE(Timed(e, nullptr, row.next)) << "a pause before the attack";
            EXPECT_FLOAT_EQ(e.combatTimer, 10.0f);
        } else {
            EXPECT_TRUE(Timed(e, &Enemy::TaskWalk, row.next)) << "an investigation";
        }
    }
}

TEST(EnemyHearing, TheStrongestOfAKindAndTheEarlierOfATie) {
    GuardLevel w;
    Enemy& e = *w.AddEnemy(GUARD_X);
    // Each x serves as an identity: 3 and 4 tie at 0.7, and 3 must win because it comes first. The
    // louder noise at 0.9 must not win a search for another kind.
    const Stimulus list[] = {{PERCEPT_BULLET_HIT, 1, 0, 0.4f}, {PERCEPT_PLAYER_NOISE, 2, 0, 0.9f},
                             {PERCEPT_BULLET_HIT, 3, 0, 0.7f}, {PERCEPT_BULLET_HIT, 4, 0, 0.7f},
                             {PERCEPT_PLAYER_SHOT, 5, 0, 0.1f}};
    // The list is written straight into the guard and no tick runs before the searches, so they
    // see exactly these five entries.
    e.stimulusCount = 5;
    std::copy(std::begin(list), std::end(list), e.stimuli);
    struct Row {
        int kind;
        float x;  // of the one found, 0 for none
    };
    for (const Row row : {Row{PERCEPT_BULLET_HIT, 3}, Row{PERCEPT_PLAYER_NOISE, 2}, Row{PERCEPT_PLAYER_SHOT, 5},
                          Row{PERCEPT_ENEMY_SHOT, 0}}) {
        const Stimulus* found = e.FindStrongestStimulus(row.kind);
        EXPECT_EQ(found ? found->x : 0.0f, row.x) << row.kind;
    }
}

TEST(EnemySign, OverTheHead) {
    struct Row {
        bool awake, alerted, suspicious;
        float suspicion;
        const char* sign;
    };
    // Being awake comes first, then the alert, then suspicion. The dotted rows fit one dot plus
    // one for each full 2 of suspicion, five at most: 7.9 gives 1 + 3 = 4. Zero or less gives the
    // question mark.
    const Row rows[] = {
        {true, true, true, 5.0f, "!"},     {true, false, true, 0.0f, "?"},   {true, false, true, -0.01f, "?"},
        {true, false, true, 0.5f, "."},    {true, false, true, 2.0f, ".."},  {true, false, true, 7.9f, "...."},
        {true, false, true, 30.0f, "....."}, {true, false, false, 3.0f, ""}, {false, true, true, 3.0f, ""},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(enemy::AlertSign(row.awake, row.alerted, row.suspicious, row.suspicion), row.sign)
            << row.awake << row.alerted << row.suspicious << " " << row.suspicion;
}

TEST(EnemySight, ValueOfASighting) {
    struct Row {
        float distance, cone, brightness;
        bool alerted;
        float value;
    };
    // At cone 1 the rows fit 0.7 * (1 - distance / 400) + 0.45 * brightness squared: 200 pixels at
    // brightness 0.2 give 0.35 + 0.018 = 0.368. An alerted guard gets 0.7 more, hence 1.068.
    const Row rows[] = {
        {200, 1, 0.2f, false, 0.368f},   // the level's ambient, no light
        {200, 1, 1.2f, false, 0.998f},   // under a white light at full strength
        {0, 1, 0.0f, false, 0.7f},       // at the eye
        {600, 1, 0.0f, false, -0.35f},   // beyond the range: below zero, not clamped
        {200, 0.4f, 0.2f, false, 0.242f},
        {200, 1, 0.2f, true, 1.068f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(SightValue(row.distance, row.cone, row.brightness, row.alerted), row.value, 1e-4f)
            << row.distance << " " << row.cone << " " << row.brightness;
}

// A guard facing right, a stand-in player `dx` pixels ahead, and a white light on the player
// when `lit`.
class LitLevel : public GuardLevel {
public:
    void Place(float dx, bool lit) {
        player = AddPlayer(GUARD_X + dx);
        if (lit) manager->Add(new StaticPointLight(app(), 0xFFFFFFFFu, 2000.0f, GUARD_X + dx, STAND_Y));
        guard = AddEnemy(GUARD_X);
    }
    // Both pointers are null until Place has run.
    StandInPlayer* player = nullptr;
    Enemy* guard = nullptr;
};

TEST(EnemySight, InTheDarkInvestigatesUnderALightAttacks) {
    struct Row {
        const char* what;
        bool lit;
        float suspicion;
        bool attacks;
    };
    for (const Row row : {Row{"dark", false, 0.0f, false}, Row{"lit", true, 0.0f, true},
                          Row{"dark, suspicion above 10", false, 10.5f, true}}) {
        SCOPED_TRACE(row.what);
        LitLevel w;
        w.Place(200.0f, row.lit);
        Enemy& guard = *w.guard;
        guard.suspicion = row.suspicion;
        // One tick is enough because a new guard looks on its first tick and then on every sixth.
        w.Tick();
        // Sight sets the suspicious flag even when it also alerts, unlike a heard shot of 0.45,
        // which leaves it clear.
        EXPECT_EQ(guard.suspicious, 1);
        EXPECT_EQ(guard.alerted, row.attacks);
        if (row.attacks) {
            EXPECT_TRUE(Timed(guard, nullptr, &Enemy::TaskAttackSeen)) << "half a second of surprise first";
            // The tick that sees the player already takes its own 1/120 s off the half second.
            EXPECT_NEAR(guard.taskTimer, 0.5f - EnemyWorld::TICK_SECONDS, 1e-5f);
            EXPECT_NE(guard.targetShape, nullptr);
        } else {
            EXPECT_TRUE(Timed(guard, &Enemy::TaskWalk, &Enemy::TaskPatrol));
        }
    }
}

TEST(EnemySight, ADeadPlayerClearsBothFlags) {
    LitLevel w;
    w.Place(200.0f, true);
    w.guard->alerted = 1;
    w.guard->suspicious = 1;
    w.guard->task = &Enemy::TaskAttack;
    // With ten seconds left on the timer, the flags cannot have been cleared by the fight running
    // out.
    w.guard->combatTimer = 10.0f;
    w.player->health = 0.0f;
    w.Tick();
    EXPECT_EQ(w.guard->alerted, 0);
    EXPECT_EQ(w.guard->suspicious, 0);
}

TEST(EnemySight, LineOfSightThroughBlocksAndTurrets) {
    struct Row {
        const char* what;
        int flags;  // of a block between them; -1: a turret there, -2: nothing
        bool seen;
    };
    const Row rows[] = {
        {"nothing between", -2, true},
        {"a non-solid block", 0, true},
        {"a solid block", BLOCK_SOLID, false},
        {"a solid ladder", BLOCK_SOLID | BLOCK_LADDER, false},
        {"a turret", -1, true},
    };
    // The obstacle stands between the guard at 500 and the lit player at 750. The alert stands in
    // for being seen, since a lit player in plain view raises it within one tick.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LitLevel w;
        if (row.flags >= 0)
            w.level->AddBlock(RectBlock(w.texture, GUARD_X + 100.0f, 300.0f, GUARD_X + 130.0f, EnemyWorld::FLOOR_Y,
                                        row.flags));
        if (row.flags == -1) w.manager->Add(new Turret(w.app(), GUARD_X + 120.0f, EnemyWorld::STAND_Y - 10.0f));
        w.Place(250.0f, true);
        w.Tick();
        EXPECT_EQ(w.guard->alerted, row.seen);
    }
}

TEST(EnemySight, PassesOverAShapeListSkipEmptyEntries) {
    GuardLevel w;
    Block* wall = w.level->AddBlock(RectBlock(w.texture, 600.0f, 300.0f, 630.0f, EnemyWorld::FLOOR_Y, BLOCK_SOLID));
    Block* glass = w.level->AddBlock(RectBlock(w.texture, 700.0f, 300.0f, 730.0f, EnemyWorld::FLOOR_Y, 0));
    // Segments are in physics units of 20 pixels: the wall spans 30 to 31.5 and the glass 35 to
    // 36.5, so each segment crosses just one of them. Height 22 is 440 pixels, inside both blocks.
    phys::b2Segment throughWall, throughGlass;
    throughWall.p1.Set(28.0f, 22.0f);
    throughWall.p2.Set(33.0f, 22.0f);
    throughGlass.p1.Set(33.0f, 22.0f);
    throughGlass.p2.Set(38.0f, 22.0f);
    phys::b2Shape* list[3] = {nullptr, wall->body->GetShapeList(), glass->body->GetShapeList()};
    EXPECT_FALSE(LineClear(list, 3, throughWall));
    EXPECT_TRUE(LineClear(list, 3, throughGlass));
    // The two tests differ on a non-solid block: LineClear looks through it, while SightBlocked
    // counts it.
    EXPECT_TRUE(SightBlocked(list, 3, collision::GROUP_ENEMY, throughGlass)) << "pass A meets the glass";
    list[1] = nullptr;
    EXPECT_TRUE(LineClear(list, 3, throughWall)) << "an empty entry is skipped";
}

TEST(EnemySight, VisionEverySixthTickAndStillWhileNotLooking) {
    GuardLevel w;
    Enemy& e = *w.AddEnemy(GUARD_X);
    e.suspicion = 1.0f;
    const float t = static_cast<float>(EnemyWorld::TICK_SECONDS);
    const int counters[] = {1, 2, 3, 4, 5, 0, 1};
    for (int i = 0; i < 7; ++i) {
        w.Tick();
        EXPECT_EQ(e.visionCounter, counters[i]) << i;
    }
    // Suspicion falls by one tick's length per vision pass, not per tick, so seven ticks take off
    // only 2/120.
    EXPECT_NEAR(e.suspicion, 1.0f - 2.0f * t, 1e-6f) << "two passes: ticks 1 and 7";
    StandInPlayer& holder = *w.AddPlayer(GUARD_X - 40.0f);
    e.OnGrabbed(&holder);
    w.Ticks(10);
    EXPECT_EQ(e.visionCounter, 1) << "grabbed";
    // Let go first, so that the counter standing still afterwards is due to the limp body alone.
    e.OnReleased(0);
    e.GoLimp();
    w.Ticks(10);
    EXPECT_EQ(e.visionCounter, 1) << "limp";
}

TEST(EnemyAttack, RepositionsAfterThreeAndTwoSecondsOfAttack) {
    struct Row {
        EnemyTask attack;
        double seconds;
    };
    // Both attacks come back as TaskAttack after the run, even the one that began as
    // TaskAttackSeen.
    for (const Row row : {Row{&Enemy::TaskAttack, 3.0}, Row{&Enemy::TaskAttackSeen, 2.0}}) {
        GuardLevel w;
        Enemy& e = *w.AddEnemy(GUARD_X);
        e.alerted = 1;
        e.combatTimer = 10.0f;
        e.task = row.attack;
        e.targetPoint.Set((GUARD_X + 300.0f) * 0.05f, EnemyWorld::STAND_Y * 0.05f);
        const double start = w.app().gameClock;
        while (e.repositioning == 0 && w.app().gameClock - start < 5.0) w.Tick();
        EXPECT_NEAR(w.app().gameClock - start, row.seconds, 0.02);
        EXPECT_TRUE(Timed(e, &Enemy::TaskRun, &Enemy::TaskResumeAttack));
        // The old target is kept aside during the run, because the resumed attack has to aim at it
        // again.
        EXPECT_NEAR(e.savedTargetPoint.x * 20.0f, GUARD_X + 300.0f, 1e-2f);
        // Three seconds of running ahead on open floor, then back to the attack.
        EXPECT_NEAR(w.SecondsUntil(e, &Enemy::TaskAttack, 4.0f), 3.0f, 0.05f);
        EXPECT_NEAR(e.targetPoint.x * 20.0f, GUARD_X + 300.0f, 1e-2f) << "the saved point again";
    }
}

TEST(EnemyAttack, ASeenPlayerIsShotAtWhileBulletsComeAndGo) {
    LitLevel w;
    w.Place(300.0f, true);
    Pistol& pistol = *static_cast<Pistol*>(w.manager->Add(new Pistol(w.app(), 9)));
    ASSERT_TRUE(w.guard->inventory->AddWeapon(&pistol));
    int shots = 0;
    int lastLoaded = pistol.loaded;
    // 600 frames of two ticks make ten seconds of game time.
    for (int i = 0; i < 600; ++i) {
        w.Frame();
        // Only a drop in the loaded count is a shot. A reload raises it and is not counted, and
        // several rounds within one frame would count as one.
        if (pistol.loaded < lastLoaded) ++shots;
        lastLoaded = pistol.loaded;
    }
    EXPECT_GT(shots, 2);
    EXPECT_EQ(w.guard->alerted, 1);
}

TEST(EnemyAttack, AMissingTaskEndsTheProgram) {
    // This style runs the test program afresh for the child process. The level is built inside the
    // statement, so only the child has a world when it exits; the text is matched against its
    // error output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GuardLevel w;
            SetMessageBoxHandler(nullptr);
            Enemy& e = *w.AddEnemy(GUARD_X);
            e.task = nullptr;
            w.Tick();
        },
        testing::ExitedWithCode(84), "enemy current task = 0");
}

}  // namespace
