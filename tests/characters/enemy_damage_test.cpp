// A guard hurt by where it is hit, by falls and by weights on its head, knocked out, killed and
// released, on real part shapes in a real world.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_world.h"
#include "weapons/pistol.h"

namespace {

class EnemyDamageTest : public EnemyWorld, public testing::Test {
protected:
    // A foreign body, as a bullet is, to touch the guard's parts.
    phys::b2Shape* Foreign() {
        // Static because the body keeps only a pointer to this record, which must outlive the
        // call.
        static BodyUserData record{"Bullet", nullptr, nullptr, BODY_BULLET};
        // Far from every guard, so the world itself never brings this shape into contact. The
        // touches come only from the records made in Touch.
        return Box(40.0f, -40.0f, 0.0f, &record, collision::CATEGORY_BULLET, 0)->GetShapeList();
    }
    // A record of the bullet touching `part` at `speed` along +x, with the part as the record's
    // first or second shape; velocity is shape2's body minus shape1's, as the library records it.
    void Touch(Enemy& e, int part, phys::b2Shape* bullet, float speed, bool partFirst) {
        phys::b2Shape* partShape = e.Ragdoll()->parts[part]->GetShapeList();
        phys::b2ContactPoint point;
        point.shape1 = partFirst ? partShape : bullet;
        point.shape2 = partFirst ? bullet : partShape;
        point.position = partShape->GetBody()->GetPosition();
        // Both orders describe the same event. With the part first, velocity is bullet minus part,
        // +speed; with the bullet first it is part minus bullet, -speed. The normal flips in the
        // same way.
        point.velocity.Set(partFirst ? speed : -speed, 0.0f);
        point.normal.Set(partFirst ? 1.0f : -1.0f, 0.0f);
        // Hands the record straight to the contact listener, so no world step is needed and the
        // speed is exact.
        app().physics->OnContactAdded(point);
    }
};

TEST_F(EnemyDamageTest, PartHitsByPartSpeedLimpAndGodModeTakenOnce) {
    struct Row {
        int part;
        float speed;
        bool limp, god;
        float lost;
    };
    // At the same speed a limp torso loses fifteen times what a standing one does, 450 against 30,
    // yet at speed 1 it loses nothing.
    const Row rows[] = {
        {ragdoll::PART_INDEX_HEAD, 5.0f, false, false, 125.0f},
        {ragdoll::PART_INDEX_TORSO, 5.0f, false, false, 30.0f},
        {ragdoll::PART_INDEX_FRONT_FOREARM, 5.0f, false, false, 25.0f},
        {ragdoll::PART_INDEX_BACK_SHIN, 5.0f, false, false, 25.0f},
        {ragdoll::PART_INDEX_FRONT_FOOT, 5.0f, false, false, 12.5f},
        {ragdoll::PART_INDEX_TORSO, 5.0f, true, false, 450.0f},
        {ragdoll::PART_INDEX_TORSO, 1.0f, true, false, 0.0f},
        {ragdoll::PART_INDEX_HEAD, 5.0f, false, true, 0.0f},
    };
    phys::b2Shape* bullet = Foreign();
    for (const Row& row : rows)
        for (bool partFirst : {true, false})
            for (int ticksPerFrame : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "part " << row.part << " speed " << row.speed << " limp " << row.limp
                                                << " god " << row.god << " first " << partFirst << " ticks "
                                                << ticksPerFrame);
                Enemy& e = *AddEnemy(500.0f, 100.0f);
                if (row.limp) e.GoLimp();
                e.godMode = row.god;
                // Enough health that the dearest row, 450, does not kill, since a death would
                // change what the checks below see.
                e.health = 1000.0f;
                const phys::b2Vec2 at = e.body->GetPosition();
                Touch(e, row.part, bullet, row.speed, partFirst);
                // The contact record stays in place between these calls, as it does when one frame
                // holds several ticks. The loss must come out the same for one, two and three of
                // them.
                for (int i = 0; i < ticksPerFrame; ++i) e.ProcessDamage();
                // The physics object serves all rows, so the record has to go before the next
                // guard is hurt.
                app().physics->ClearContacts();
                EXPECT_FLOAT_EQ(1000.0f - e.health, row.lost);
                // Being alerted depends on god mode and not on the loss: the limp row at speed 1
                // costs nothing and still alerts.
                const bool felt = !row.god;
                EXPECT_EQ(e.alerted, felt);
                if (!felt) continue;
                // Pushed and looking back along the shot, whichever shape the library named first.
                EXPECT_FLOAT_EQ(e.body->GetLinearVelocity().x, 0.1f * row.speed);
                EXPECT_NEAR(e.targetPoint.x, at.x - 40.0f * row.speed, 1e-3f);
                EXPECT_TRUE(e.task == &Enemy::TaskAttack);
                EXPECT_FLOAT_EQ(e.combatTimer, 10.0f);
                ASSERT_FALSE(board->events.empty());
                EXPECT_EQ(board->events.front().kind, PERCEPT_ENEMY_HURT);
                // The board outlives the row, and front() would otherwise show an event of an
                // earlier guard.
                board->events.clear();
            }
}

TEST_F(EnemyDamageTest, FallsCostFromAMeasureAboveOne) {
    struct Row {
        float measure;
        bool god;
        float lost;
    };
    for (const Row row : {Row{1.5f, false, 120.0f}, Row{1.0f, false, 0.0f}, Row{0.5f, false, 0.0f},
                          Row{1.5f, true, 0.0f}}) {
        SCOPED_TRACE(row.measure);
        Enemy& e = *AddEnemy(500.0f, 100.0f);
        e.godMode = row.god;
        // Falling at 2 m/s until the measure is reached, then at rest.
        e.fallDistance = row.measure - 2.0f * static_cast<float>(TICK_SECONDS);
        e.body->SetLinearVelocity(phys::b2Vec2(0.0f, 2.0f));
        e.ProcessDamage();
        EXPECT_NEAR(e.fallDistance, row.measure, 1e-5f);
        // The limit itself does not count: a measure of exactly 1 is not yet a fall and costs
        // nothing.
        EXPECT_EQ(e.falling, row.measure > 1.0f);
        e.body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
        // The damage is charged on the first tick at rest. A measure of 1.5 costs 1.5 x 100 - 30 =
        // 120, more than the 100 a guard has.
        const bool died = e.ProcessDamage();
        // Health stops at 0, so the loss that can be seen is at most 100 even when the fall cost
        // 120.
        EXPECT_FLOAT_EQ(100.0f - e.health, std::min(100.0f, row.lost));
        EXPECT_EQ(died, row.lost >= 100.0f);
        EXPECT_EQ(e.alive, row.lost < 100.0f);
        // The distance starts over after every landing, also with god mode on or below the limit,
        // so short drops do not add up.
        EXPECT_EQ(e.fallDistance, 0.0f);
    }
}

TEST_F(EnemyDamageTest, ARealDropHurtsByItsMeasure) {
    Enemy& e = *AddEnemy(500.0f, FLOOR_Y - 32.0f - 900.0f);
    float measure = 0.0f;
    ASSERT_TRUE(FramesUntil(2000, [&] {
        // Landing sets fallDistance back to 0, so its peak has to be gathered on the way down. The
        // second condition keeps the wait from ending at once, before the guard has begun to fall.
        measure = std::max(measure, e.fallDistance);
        return e.falling == 0 && measure > 1.0f;
    }));
    EXPECT_NEAR(100.0f - e.health, std::min(100.0f, measure * 100.0f - 30.0f), 3.0f);
}

TEST_F(EnemyDamageTest, OnlyAMovingWeightAboveTheCentreKnocksOut) {
    {
        SCOPED_TRACE("a falling box on the head");
        Enemy& e = *AddEnemy(500.0f);
        // Lets the guard settle on the floor, so the position read next is its standing one.
        Frames(30);
        const phys::b2Vec2 at = e.body->GetPosition();
        // Body positions are in metres and y grows downwards, so this box starts 3.5 m above the
        // guard's centre.
        Box(at.x, at.y - 3.5f, 2.0f);
        EXPECT_TRUE(FramesUntil(200, [&] { return e.limp != 0; }));
        EXPECT_EQ(e.alive, 1);
    }
    {
        SCOPED_TRACE("a static block touching the head");
        // The scenes lie 1000 units apart so that they do not touch each other, and the camera
        // moves along because a guard too far from it takes no damage.
        Camera(1500.0f, 300.0f);
        Enemy& e = *AddEnemy(1500.0f);
        Frames(30);
        // The block reaches down onto the head but does not move, so contact from above alone must
        // not knock the guard out.
        level->AddBlock(RectBlock(texture, 1480.0f, 400.0f, 1520.0f, STAND_Y - 31.0f));
        Frames(100);
        EXPECT_EQ(e.limp, 0);
    }
    {
        SCOPED_TRACE("landing on a box below");
        Camera(2500.0f, 300.0f);
        // Box takes metres and AddEnemy takes units of a twentieth of a metre, so x = 125 here is
        // the guard's 2500.
        Box(125.0f, FLOOR_Y * 0.05f - 0.5f, 0.0f);
        // Started above the box so that it lands on it: there is movement in this contact, but it
        // lies below the guard's centre.
        Enemy& e = *AddEnemy(2500.0f, FLOOR_Y - 20.0f - 60.0f);
        Frames(200);
        EXPECT_EQ(e.limp, 0);
    }
}

TEST_F(EnemyDamageTest, FarFromTheCameraNoAiAndNoDamage) {
    // The limit lies between the two camera positions used here: at 701 units the guard is far, at
    // 699 it is near.
    Camera(500.0f - 701.0f, STAND_Y);
    Enemy& e = *AddEnemy(500.0f);
    phys::b2Shape* bullet = Foreign();
    Touch(e, ragdoll::PART_INDEX_FRONT_FOOT, bullet, 5.0f, true);
    Tick();
    EXPECT_EQ(e.nearCamera, 0);
    EXPECT_FLOAT_EQ(e.health, 100.0f);
    EXPECT_EQ(e.visionCounter, 0);
    EXPECT_EQ(e.patrolWaiting, 0);
    Camera(500.0f - 699.0f, STAND_Y);
    Tick();
    EXPECT_EQ(e.nearCamera, 1);
    EXPECT_EQ(e.visionCounter, 1);
    // Nothing cleared the contacts between the two ticks, so the foot hit that was ignored before
    // is charged now: 100 - 12.5 = 87.5.
    EXPECT_FLOAT_EQ(e.health, 87.5f) << "the same record, now near";
}

TEST_F(EnemyDamageTest, StandsOnTheFloorWhilePatrolling) {
    Enemy& e = *AddEnemy(500.0f);
    Frames(10);
    // Measured after ten frames, so the small settling on the floor does not count as drift.
    const float y = e.body->GetPosition().y;
    Ticks(120);
    EXPECT_NEAR(e.body->GetPosition().y, y, 0.01f);
    EXPECT_NEAR(y * 20.0f, STAND_Y, 1.0f);
}

// Filters of the main shapes and of the parts after each way out of the fight.
TEST_F(EnemyDamageTest, TransitionsSetFiltersDropWeaponsEndGrabsAndPost) {
    // LET_GO and KILLED are the two outcomes of OnReleased, and the BLOW ways are the same hit of
    // kind 2 on guards in different states.
    enum Way { DIE, LIMP, LET_GO, KILLED, HIT_KIND_1, BLOW_IDLE, BLOW_ATTACKING, BLOW_ON_CORPSE };
    struct Row {
        Way way;
        const char* name;
        bool alive, limp;
        phys::b2FilterData main, part;
        bool dropped;
        int releasedGrabs;
        std::vector<float> radii;  // events posted, in order
    };
    const phys::b2FilterData living = collision::FILTER_LIVING_ENEMY_PART;
    const Row rows[] = {
        {DIE, "die", false, false, collision::FILTER_DEAD_ENEMY_BODY, collision::FILTER_DEAD_ENEMY_PART, true, 1, {200}},
        {LIMP, "limp", true, true, collision::FILTER_DEAD_ENEMY_BODY, collision::FILTER_LIMP_ENEMY_PART, true, 1, {}},
        {LET_GO, "let go", true, false, collision::FILTER_ENEMY_BODY, living, true, 1, {}},
        {KILLED, "killed", false, false, collision::FILTER_DEAD_ENEMY_BODY, collision::FILTER_DEAD_ENEMY_PART, true,
         1, {200}},
        {HIT_KIND_1, "kind 1", true, true, collision::FILTER_DEAD_ENEMY_BODY, collision::FILTER_LIMP_ENEMY_PART, true,
         1, {}},
        {BLOW_IDLE, "blow, idle", true, true, collision::FILTER_DEAD_ENEMY_BODY, collision::FILTER_LIMP_ENEMY_PART,
         true, 1, {}},
        {BLOW_ATTACKING, "blow, attacking", true, false, collision::FILTER_ENEMY_BODY, living, false, 0, {}},
        {BLOW_ON_CORPSE, "blow on a corpse", false, false, collision::FILTER_DEAD_ENEMY_BODY,
         collision::FILTER_DEAD_ENEMY_PART, true, 1, {200}},
    };
    StandInPlayer& holder = *AddPlayer(300.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The holder and the board are shared by all rows, so their counts have to start over for
        // each one.
        holder.releasedGrabs = 0;
        board->events.clear();
        Enemy& e = *AddEnemy(500.0f);
        Pistol& pistol = *static_cast<Pistol*>(manager->Add(new Pistol(app(), 2)));
        ASSERT_TRUE(e.inventory->AddWeapon(&pistol));
        // An attacking guard must keep its weapon through a blow, and a grab would already have
        // taken it.
        const bool grab = row.way != BLOW_ATTACKING;
        if (grab) {
            e.OnGrabbed(&holder);
            EXPECT_EQ(e.inventory->WeaponCount(), 0) << "a grab drops the weapons";
            // The weapon is given back after the grab so that losing it again can be put down to
            // the way out being tested.
            ASSERT_TRUE(e.inventory->AddWeapon(&pistol));
        }
        switch (row.way) {
            case DIE:
                e.Die();
                break;
            case LIMP:
                e.GoLimp();
                break;
            case LET_GO:
                e.OnReleased(0);
                // The test empties the inventory itself here, so this row's dropped column says
                // nothing about what OnReleased does with weapons.
                e.inventory->DropAll();
                break;
            case KILLED:
                e.OnReleased(1);
                break;
            case HIT_KIND_1:
                // Kind 1 knocks out at once. Kind 2 does so only when the guard is not attacking,
                // which the next two cases tell apart.
                e.TakeHit(4.0f, 1, &holder);
                break;
            case BLOW_IDLE:
                e.TakeHit(4.0f, 2, &holder);
                break;
            case BLOW_ATTACKING:
                e.task = &Enemy::TaskAttack;
                e.TakeHit(4.0f, 2, &holder);
                EXPECT_FLOAT_EQ(e.health, 96.0f);
                EXPECT_EQ(e.alerted, 1);
                // The holder stands at 300 and the guard at 500, so away from the hitter is +x.
                EXPECT_NEAR(e.body->GetLinearVelocity().x, 1.0f, 1e-4f) << "pushed away from the hitter";
                EXPECT_TRUE(e.task == &Enemy::TaskTimed && e.nextTask == &Enemy::TaskAttack) << "a pause first";
                break;
            case BLOW_ON_CORPSE:
                // The single event of radius 200 comes from this call. Hits on the corpse must
                // neither post another nor turn the dead guard limp.
                e.Die();
                e.TakeHit(4.0f, 2, &holder);
                e.TakeHit(4.0f, 1, &holder);
                EXPECT_EQ(e.limp, 0);
                break;
        }
        EXPECT_EQ(e.alive, row.alive);
        EXPECT_EQ(e.limp, row.limp);
        EXPECT_EQ(e.grabbed, 0);
        // The main body can have several shapes, and one left with its old filter would still
        // collide as a living guard, so the whole list is checked.
        for (phys::b2Shape* s = e.body->GetShapeList(); s; s = s->GetNext()) {
            EXPECT_EQ(s->GetFilterData().categoryBits, row.main.categoryBits);
            EXPECT_EQ(s->GetFilterData().maskBits, row.main.maskBits);
            EXPECT_EQ(s->GetFilterData().groupIndex, row.main.groupIndex);
        }
        for (phys::b2Body* part : e.Ragdoll()->parts) {
            const phys::b2FilterData& f = part->GetShapeList()->GetFilterData();
            EXPECT_EQ(f.categoryBits, row.part.categoryBits);
            EXPECT_EQ(f.maskBits, row.part.maskBits);
            EXPECT_EQ(f.groupIndex, row.part.groupIndex);
        }
        EXPECT_EQ(e.inventory->WeaponCount() == 0, row.dropped);
        EXPECT_EQ(holder.releasedGrabs, row.releasedGrabs);
        // The loop below indexes the events by the expected count, so a shorter list must stop the
        // test here.
        ASSERT_EQ(board->events.size(), row.radii.size());
        for (size_t i = 0; i < row.radii.size(); ++i) {
            EXPECT_EQ(board->events[i].kind, PERCEPT_ENEMY_DIED);
            EXPECT_EQ(board->events[i].radius, row.radii[i]);
        }
        // The attacking guard still carries the pistol at this point. Dropping it keeps the row
        // from leaving an armed guard behind.
        e.inventory->DropAll();
    }
}

TEST_F(EnemyDamageTest, DeathByDamagePostsBothCriesAndThrowsNothingMoreAfter) {
    Enemy& e = *AddEnemy(500.0f);
    e.health = 0.0f;
    // No contact is needed: health at 0 is enough for this call to report a death. Die alone posts
    // the cry of radius 200, as the table above shows, and dying by damage adds the one of 1000.
    EXPECT_TRUE(e.ProcessDamage());
    ASSERT_EQ(board->events.size(), 2u);
    EXPECT_EQ(board->events[0].radius, 200.0f);
    EXPECT_EQ(board->events[1].radius, 1000.0f);
    // Killed and thrown from a hold: away from the holder's side, up, turning.
    Enemy& thrown = *AddEnemy(700.0f);
    StandInPlayer& holder = *AddPlayer(650.0f);
    thrown.OnGrabbed(&holder);
    thrown.facing = 1;
    thrown.OnReleased(1);
    EXPECT_EQ(thrown.alive, 0);
    EXPECT_FLOAT_EQ(thrown.Torso()->GetLinearVelocity().x, 3.0f);
    // Since y grows downwards, a negative speed throws the body up.
    EXPECT_FLOAT_EQ(thrown.Torso()->GetLinearVelocity().y, -5.0f);
    EXPECT_FLOAT_EQ(thrown.Torso()->GetAngularVelocity(), -1.0f);
    EXPECT_EQ(holder.releasedGrabs, 1);
}

TEST_F(EnemyDamageTest, ABlowAtNoDistanceIsNoPush) {
    Enemy& e = *AddEnemy(500.0f);
    // The same x as the guard, so the direction from hitter to guard has no length. Dividing by it
    // would give NaN, which fails the comparisons with 0 below.
    StandInPlayer& hitter = *AddPlayer(500.0f);
    e.task = &Enemy::TaskAttack;
    e.TakeHit(4.0f, 3, &hitter);
    const phys::b2Vec2 v = e.body->GetLinearVelocity();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    // While patrolling, the same blow knocks the guard out instead of pushing it, so the zero
    // distance now reaches the ragdoll's parts.
    e.task = &Enemy::TaskPatrol;
    e.TakeHit(4.0f, 2, &hitter);
    const phys::b2Vec2 head = e.Ragdoll()->parts[ragdoll::PART_INDEX_HEAD]->GetLinearVelocity();
    // Only finiteness is checked, since gravity and the joints may give the head some speed of its
    // own.
    EXPECT_TRUE(std::isfinite(head.x) && std::isfinite(head.y));
}

}  // namespace
