// LevelGeometry on the real renderer and physics world: block bodies and filters by flags, texture
// mapping, breaking, picking, order, removal, the registry entry and the blocks file.
#include "world/level_geometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "app/app_fixture.h"
#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/rigid_block.h"
#include "world_fixture.h"

namespace {

// 40 pixels to a side with its mean at (20, 20). The physics scale is 20 pixels to the metre, so
// the body of this block sits at (1, 1).
const Vector2 kSquare[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};

}  // namespace

// What one combination of flags must produce. The same block record is built once for play and
// once for the editor, and the collision filter, the body type and the attached entity may differ
// between the two.
struct FlagCase {
    const char* label;
    int flags;
    // In play.
    uint16_t category, mask;
    // In Box2D, two shapes with the same negative group never collide and with the same positive
    // group always do. For different groups or group 0, the category and mask bits decide.
    int16_t group;
    bool sensor, dynamic;
    // The type of the entity that the block brings with it, compared with -1 when there is none.
    int attachedType;  // -1: none
    bool castsShadow, hasOccluder;
    // In the editor.
    uint16_t editorMask;
    int16_t editorGroup;
    bool editorDynamic;
};

class BlockFlagsToBodies : public WorldFixture, public testing::TestWithParam<FlagCase> {};

// The constructor with a file argument builds a level for play, the one without it a level for the
// editor. Each geometry has its own scope, so its blocks are gone before the next part begins, and
// the body count at the end shows whether anything was left behind.
TEST_P(BlockFlagsToBodies, InPlayAndInTheEditor) {
    const FlagCase& c = GetParam();
    {
        LevelGeometry play(app(), "");
        Block* block = play.AddBlock(BlockOf(4, kSquare, c.flags, texture));
        // Everything below reads through these pointers, so a missing body or shape has to end the
        // test here.
        ASSERT_TRUE(block && block->body && block->Shape());
        const phys::b2FilterData filter = block->Shape()->GetFilterData();
        EXPECT_EQ(filter.categoryBits, c.category);
        EXPECT_EQ(filter.maskBits, c.mask);
        EXPECT_EQ(filter.groupIndex, c.group);
        EXPECT_EQ(block->Shape()->IsSensor(), c.sensor);
        EXPECT_EQ(block->body->IsDynamic(), c.dynamic);
        EXPECT_EQ(block->attached ? block->attached->type : -1, c.attachedType);
        EXPECT_EQ(block->occluder != nullptr, c.hasOccluder);
        // Rigid blocks have no occluder, so the shadow flag can be read only when there is one.
        if (block->occluder) {
            EXPECT_EQ(block->occluder->castsShadow != 0, c.castsShadow);
        }
        EXPECT_EQ(block->flags, c.flags) << "the block keeps its flags";
        EXPECT_FLOAT_EQ(block->body->GetPosition().x, 1.0f) << "body at the mean, in metres";
    }
    {
        LevelGeometry editor(app());
        Block* block = editor.AddBlock(BlockOf(4, kSquare, c.flags, texture));
        ASSERT_TRUE(block && block->Shape());
        EXPECT_EQ(block->Shape()->GetFilterData().maskBits, c.editorMask);
        EXPECT_EQ(block->Shape()->GetFilterData().groupIndex, c.editorGroup);
        // In the editor a trigger is an ordinary static shape and has no entity attached.
        EXPECT_FALSE(block->Shape()->IsSensor());
        EXPECT_EQ(block->body->IsDynamic(), c.editorDynamic);
        EXPECT_EQ(block->attached, nullptr);
    }
    EXPECT_EQ(app().physics->world->GetBodyCount(), 1) << "only the ground body is left";
}

// A mask of 0 collides with nothing through the bits, 0xFFFF accepts every category. Without SOLID
// the mask is 0, unless the block is rigid. Any trigger flag takes precedence over SOLID: the
// shape becomes a sensor with category 0x0004 that accepts only 0x0002. In the editor the same
// trigger has mask 0 and group -2, like a block without flags. Rigid blocks are dynamic in both
// modes, but only in play do they get an entity.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockFlagsToBodies,
    testing::Values(
        FlagCase{"None", 0, 0xBFFF, 0, -2, false, false, -1, false, true, 0, -2, false},
        FlagCase{"Solid", BLOCK_SOLID, 0xBFFF, 0xFFFF, -1, false, false, -1, true, true, 0xFFFF, -1, false},
        FlagCase{"Ladder", BLOCK_LADDER, 0xBFFF, 0, -192, false, false, -1, false, true, 0, -192, false},
        FlagCase{"SolidLadder", BLOCK_SOLID | BLOCK_LADDER, 0xBFFF, 0xFFFF, -192, false, false, -1, true, true, 0xFFFF,
                 -192, false},
        FlagCase{"Breakable", BLOCK_SOLID | BLOCK_BREAKABLE, 0xBFFF, 0xFFFF, -1, false, false, -1, true, true, 0xFFFF,
                 -1, false},
        FlagCase{"Rigid", BLOCK_RIGID, 0xBFFF, 0xFFFF, 0, false, true, ENTITY_RIGID_BLOCK, false, false, 0xFFFF, 0,
                 true},
        FlagCase{"SolidRigid", BLOCK_SOLID | BLOCK_RIGID, 0xBFFF, 0xFFFF, 0, false, true, ENTITY_RIGID_BLOCK, false,
                 false, 0xFFFF, 0, true},
        FlagCase{"TriggerOnce", BLOCK_SOLID | BLOCK_TRIGGER_ONCE, 0x0004, 0x0002, 0, true, false, ENTITY_TRIGGER_ONCE,
                 false, true, 0, -2, false},
        FlagCase{"Mission", BLOCK_TRIGGER_MISSION_COMPLETED, 0x0004, 0x0002, 0, true, false, ENTITY_TRIGGER_MISSION,
                 false, true, 0, -2, false},
        FlagCase{"Hint", BLOCK_TRIGGER_HINT, 0x0004, 0x0002, 0, true, false, ENTITY_TRIGGER_HINT, false, true, 0, -2,
                 false}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.label); });

// Two trigger flags give two entities but just one body, so the count rises by one.
TEST_F(WorldTest, SeveralTriggerFlagsShareOneSensor) {
    LevelGeometry level(app(), "");
    const int bodies = app().physics->world->GetBodyCount();
    Block* block = level.AddBlock(BlockOf(4, kSquare, BLOCK_TRIGGER_ONCE | BLOCK_TRIGGER_HINT, texture, "hint#hello"));
    ASSERT_TRUE(block);
    EXPECT_EQ(app().physics->world->GetBodyCount(), bodies + 1);
    EXPECT_TRUE(block->Shape()->IsSensor());
    Entity* found = nullptr;
    EXPECT_EQ(manager->FindFirstOfType(ENTITY_TRIGGER_ONCE, &found), 1);
    // This call overwrites the trigger found above, so the comparison that follows is with the
    // hint trigger.
    EXPECT_EQ(manager->FindFirstOfType(ENTITY_TRIGGER_HINT, &found), 1);
    EXPECT_EQ(block->attached, found) << "the last trigger is the attached one";
    // Clearing the blocks must also take away the shared body, once, although two entities use it.
    level.ClearBlocks();
    EXPECT_EQ(app().physics->world->GetBodyCount(), bodies);
}

// The contradictory flags load without a warning from the file reader; here the trigger wins and
// the caller is told through the problem text. The flags themselves stay as they were, so that
// saving the level does not lose one of them.
TEST_F(WorldTest, TriggerAndRigidIsPlayedAsATriggerAndKeepsBothFlags) {
    LevelGeometry level(app(), "");
    std::string problem;
    Block* block = level.AddBlock(BlockOf(4, kSquare, BLOCK_TRIGGER_HINT | BLOCK_RIGID, texture), &problem);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->flags, BLOCK_TRIGGER_HINT | BLOCK_RIGID);
    EXPECT_NE(problem.find("played as a trigger"), std::string::npos) << problem;
    EXPECT_TRUE(block->Shape()->IsSensor());
    EXPECT_FALSE(block->body->IsDynamic());
    Entity* rigid = nullptr;
    EXPECT_EQ(manager->FindFirstOfType(ENTITY_RIGID_BLOCK, &rigid), 0);
}

// Outlines that fail the polygon checks are built as stored: drawn, with occluder and body; a
// rigid one without area stays static and says so. Only counts and numbers the format cannot
// hold are refused.
TEST_F(WorldTest, OddOutlinesAreBuiltAsStoredAndOnlyUnholdableOnesRefused) {
    LevelGeometry level(app(), "");
    // The corners of kSquare in the opposite order: the signed area is -1600 instead of 1600,
    // which is why the rigid version below is expected to stay static.
    const Vector2 anticlockwise[4] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
    // The third corner, (20, 10), is a dent in the right-hand side.
    const Vector2 concave[5] = {{0, 0}, {40, 0}, {20, 10}, {40, 40}, {0, 40}};
    const Vector2 thin[4] = {{0, 0}, {40, 0}, {40, 1}, {0, 1}};
    // An empty problem text in a row means that building the block must not complain at all.
    const struct {
        const char* name;
        int count;
        const Vector2* outline;
        int flags;
        bool dynamic;
        const char* problem;
    } kept[] = {
        {"counter-clockwise solid", 4, anticlockwise, BLOCK_SOLID, false, ""},
        {"concave solid", 5, concave, BLOCK_SOLID, false, ""},
        {"thin solid", 4, thin, BLOCK_SOLID, false, ""},
        {"concave rigid", 5, concave, BLOCK_RIGID, true, ""},
        {"counter-clockwise rigid", 4, anticlockwise, BLOCK_RIGID, false, "stays static"},
    };
    for (const auto& k : kept) {
        std::string problem;
        Block* block = level.AddBlock(BlockOf(k.count, k.outline, k.flags, texture), &problem);
        ASSERT_NE(block, nullptr) << k.name;
        ASSERT_TRUE(block->body && block->Shape()) << k.name;
        EXPECT_EQ(block->body->IsDynamic(), k.dynamic) << k.name;
        // The occluder depends on the flags only; an odd outline does not cost a block its shadow
        // shape, even one that stays static.
        EXPECT_EQ(block->occluder != nullptr, !(k.flags & BLOCK_RIGID)) << k.name;
        if (*k.problem) EXPECT_NE(problem.find(k.problem), std::string::npos) << k.name << ": " << problem;
        else EXPECT_EQ(problem, "") << k.name;
    }
    // They run in the physics world without harm.
    for (int i = 0; i < 30; ++i) app().physics->world->Step(1.0f / 12.0f, 10, 10);

    // Refused blocks must leave no trace in the list, so the count is compared again at the end.
    const int before = level.blockCount;
    Vector2 notFinite[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    // A single infinite coordinate is enough for the whole block to be refused, with a reason in
    // the problem text.
    notFinite[2].x = std::numeric_limits<float>::infinity();
    std::string problem;
    EXPECT_EQ(level.AddBlock(BlockOf(4, notFinite, BLOCK_SOLID, texture), &problem), nullptr);
    EXPECT_FALSE(problem.empty());
    // 2 and 9 are the first counts outside the 3 to 8 vertices that a block can hold.
    EXPECT_EQ(level.AddBlock(BlockOf(2, kSquare, BLOCK_SOLID, texture)), nullptr);
    const Vector2 eight[8] = {};
    EXPECT_EQ(level.AddBlock(BlockOf(9, eight, BLOCK_SOLID, texture)), nullptr);
    EXPECT_EQ(level.blockCount, before);
}

// A texture coordinate is the distance from the mean of the vertices, divided by the scale in
// pixels, turned by the rotation and moved by the offset. The three vertices have their mean at
// (0, 0), so the numbers can be followed by hand.
TEST(BlockTexCoords, FollowOffsetScaleAndRotation) {
    Block block;
    block.vertexCount = 3;
    block.vertices[0] = {32, 0};   // 32 px right of the mean
    block.vertices[1] = {-16, 10};
    block.vertices[2] = {-16, -10};
    block.uOffset = 0.5f;
    block.vOffset = 0.5f;
    block.scaleX = block.scaleY = 64;
    block.ComputeTexCoords();
    // 32 / 64 + 0.5 = 1.0 across, and 0 / 64 + 0.5 = 0.5 down.
    EXPECT_NEAR(block.texCoords[0].x, 1.0f, 1e-6);
    EXPECT_NEAR(block.texCoords[0].y, 0.5f, 1e-6);
    block.rotation = 90;
    block.ComputeTexCoords();
    // A rotation of 90 turns the scaled distance (0.5, 0) into (0, -0.5), which gives (0.5, 0.0)
    // after the offset. The tolerance absorbs the rounding of sine and cosine.
    EXPECT_NEAR(block.texCoords[0].x, 0.5f, 1e-6);
    EXPECT_NEAR(block.texCoords[0].y, 0.0f, 1e-6);
}

// Records hold scales relative to the texture, blocks hold them in pixels. The factor is the
// enlarged size, not that of the image file: 2 * 128 = 256 and 0.5 * 64 = 32. With 100 x 60 the
// result would be 200 and 30.
TEST_F(WorldTest, ScalesConvertWithThePowerOfTwoTextureSize) {
    LevelGeometry level(app());
    const std::string odd = WritePng("odd.png", 100, 60);  // the renderer makes it 128 x 64
    BlockRecord record = BlockOf(4, kSquare, 0, odd);
    record.scaleX = 2;
    record.scaleY = 0.5f;
    Block* block = level.AddBlock(record);
    ASSERT_TRUE(block);
    EXPECT_FLOAT_EQ(block->scaleX, 256);
    EXPECT_FLOAT_EQ(block->scaleY, 32);
    // Both conversions change the block in place, so they have to be called in turn; two of the
    // same kind in a row would apply the factor twice.
    level.ScaleTextureToRelative(block);
    EXPECT_FLOAT_EQ(block->scaleX, 2);
    EXPECT_FLOAT_EQ(block->scaleY, 0.5f);
    level.ScaleTextureToPixels(block);
    EXPECT_FLOAT_EQ(block->scaleX, 256);
}

struct PassCase {
    const char* label;
    int flags;
    bool opaque, blended, light;
};

class BlockPasses : public testing::TestWithParam<PassCase> {};

TEST_P(BlockPasses, ByFlags) {
    EXPECT_EQ(InOpaquePass(GetParam().flags), GetParam().opaque);
    EXPECT_EQ(InBlendedPass(GetParam().flags), GetParam().blended);
    EXPECT_EQ(InLightPass(GetParam().flags), GetParam().light);
}

// Blending moves a block from the opaque to the blended pass, and SOLID takes it out of the light
// pass. BREAKABLE without SOLID means broken, and such a block is in no pass at all. Alpha testing
// leaves a block in the opaque pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockPasses,
    testing::Values(PassCase{"Plain", 0, true, false, true}, PassCase{"Solid", BLOCK_SOLID, true, false, false},
                    PassCase{"AlphaTest", BLOCK_ALPHA_TEST, true, false, true},
                    PassCase{"Blended", BLOCK_ALPHA_BLEND, false, true, true},
                    PassCase{"SolidBlended", BLOCK_SOLID | BLOCK_ALPHA_BLEND, false, true, false},
                    PassCase{"Breakable", BLOCK_SOLID | BLOCK_BREAKABLE, true, false, false},
                    PassCase{"Broken", BLOCK_BREAKABLE, false, false, false},
                    PassCase{"BrokenBlended", BLOCK_BREAKABLE | BLOCK_ALPHA_BLEND, false, false, false}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

TEST_F(WorldTest, AHardImpactBreaksABreakableBlockInTheSameTick) {
    LevelGeometry level(app(), "");
    // The top edge at 100 pixels is 5 m and the underside at 120 pixels is 6 m. The boxes start at
    // x = 5 m and x = 20 m, which are 100 and 400 pixels, the middle of each block.
    const Vector2 floor[4] = {{0, 100}, {200, 100}, {200, 120}, {0, 120}};
    Block* block = level.AddBlock(BlockOf(4, floor, BLOCK_SOLID | BLOCK_BREAKABLE, texture));
    ASSERT_TRUE(block);
    const Vector2 other[4] = {{300, 100}, {500, 100}, {500, 120}, {300, 120}};
    Block* slowTarget = level.AddBlock(BlockOf(4, other, BLOCK_SOLID | BLOCK_BREAKABLE, texture));
    // The blocks were added directly and no file was read, so the level is marked as loaded by
    // hand.
    level.loaded = true;
    // Boxes 1 m wide just above each block: one falling at 1.5 m/s, one at 0.5 m/s.
    phys::b2Body* fast = Box(5.0f, 4.47f, 1.5f);
    phys::b2Body* slow = Box(20.0f, 4.47f, 0.5f);
    Step();
    // Runs after the physics step, because the impact it has to judge is made there.
    level.Update();
    EXPECT_FALSE(block->flags & BLOCK_SOLID) << "broken in the tick of the impact";
    // Breaking is recorded in the flags alone: SOLID goes and BREAKABLE stays, and this pair is
    // what marks the block as broken.
    EXPECT_TRUE(IsBrokenBlock(block->flags));
    // The filter becomes that of a block without flags, mask 0 and group -2, so things pass
    // through although the shape still exists.
    EXPECT_EQ(block->Shape()->GetFilterData().maskBits, 0);
    EXPECT_EQ(block->Shape()->GetFilterData().groupIndex, -2);
    EXPECT_EQ(block->Shape()->GetFilterData().categoryBits, 0xBFFF);
    EXPECT_TRUE(slowTarget->flags & BLOCK_SOLID) << "a soft touch breaks nothing";
    for (int i = 0; i < 60; ++i) {
        // Cleared before the step and not after it, since Update still needs the contacts of the
        // tick.
        app().physics->ClearContacts();
        Step();
        level.Update();
    }
    // 6.5 m is half a metre below the underside of the block, so the box cannot merely be stuck in
    // it.
    EXPECT_GT(fast->GetPosition().y, 6.5f) << "the box fell through the broken block";
    EXPECT_LT(slow->GetPosition().y, 4.6f) << "the other rests on its block";
}

// Picking goes by the outline and not by collision: the second block has no flags and therefore
// mask 0, yet it is found. (75, 75) lies in both squares, (25, 25) only in the first.
TEST_F(WorldTest, FindBlockAtFindsTheFrontBlockAndAMovedRigidBlock) {
    LevelGeometry level(app(), "");
    const Vector2 a[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Vector2 b[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    Block* first = level.AddBlock(BlockOf(4, a, BLOCK_SOLID, texture));
    Block* second = level.AddBlock(BlockOf(4, b, 0, texture));
    EXPECT_EQ(level.FindBlockAt(75, 75), second) << "the later block is in front";
    EXPECT_EQ(level.FindBlockAt(25, 25), first);
    EXPECT_EQ(level.FindBlockAt(500, 500), nullptr);

    Block* crate = level.AddBlock(BlockOf(4, kSquare, BLOCK_RIGID, texture));
    ASSERT_TRUE(crate && crate->attached);
    // Knocked over: moved to (400, 300) pixels and turned a quarter.
    ASSERT_TRUE(crate->body->SetXForm(phys::b2Vec2(20.0f, 15.0f), 1.5707963f));
    // The attached entity carries the position of the body over to the outline of the block. Until
    // it has run, picking would still use the old place.
    crate->attached->Update();
    EXPECT_EQ(level.FindBlockAt(400, 300), crate);
    EXPECT_EQ(level.FindBlockAt(20, 20), first) << "no longer where it stood";
    // The outline follows the turned body: the first vertex, (-20, -20) from the centre, now
    // lies at (+20, -20).
    EXPECT_NEAR(crate->vertices[0].x, 420, 1e-3);
    EXPECT_NEAR(crate->vertices[0].y, 280, 1e-3);
}

// The order of the list decides what is in front, so moving a block must shift it by one place and
// stop at the ends. Removal must also release the body and the occluder of the block.
TEST_F(WorldTest, MoveRemoveAndClear) {
    LevelGeometry level(app(), "");
    Block* a = level.AddBlock(BlockOf(4, kSquare, BLOCK_SOLID, texture));
    Block* b = level.AddBlock(BlockOf(4, kSquare, BLOCK_SOLID, texture));
    // The block is already at the end, so nothing changes, and the call still returns it.
    EXPECT_EQ(level.MoveBlockInOrder(b, true), b);
    EXPECT_EQ(level.blocks[1].get(), b) << "already last";
    level.MoveBlockInOrder(b, false);
    EXPECT_EQ(level.blocks[0].get(), b);
    EXPECT_EQ(level.blocks[1].get(), a);
    Block stranger;
    // A block that is not in the list must leave the order alone.
    level.MoveBlockInOrder(&stranger, true);
    EXPECT_EQ(level.blocks[0].get(), b);

    EXPECT_EQ(app().renderer->GetOccluders().size(), 2u);
    level.RemoveBlock(a);
    EXPECT_EQ(level.blockCount, 1);
    EXPECT_EQ(app().renderer->GetOccluders().size(), 1u);
    level.ClearBlocks();
    EXPECT_EQ(level.blockCount, 0);
    EXPECT_TRUE(app().renderer->GetOccluders().empty());
    // Only the ground body of the world remains.
    EXPECT_EQ(app().physics->world->GetBodyCount(), 1);
}

// The variable registry holds the address of the colour inside a geometry, so the entry must not
// outlive its owner. A second geometry takes the entry over, and from then on the first one may no
// longer remove it.
TEST_F(WorldTest, TheAmbientColourIsPublishedAndWithdrawn) {
    auto first = std::make_unique<LevelGeometry>(app(), "");
    auto ref = app().FindVariable(AMBIENT_COLOR_VARIABLE);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->typeTag, VARIABLE_COLOR);
    EXPECT_EQ(*static_cast<uint32_t*>(ref->address), PLAY_AMBIENT_COLOR);
    auto editor = std::make_unique<LevelGeometry>(app());
    EXPECT_EQ(*static_cast<uint32_t*>(app().FindVariable(AMBIENT_COLOR_VARIABLE)->address), EDITOR_AMBIENT_COLOR);
    // The owner of the older address goes first here; withdrawing by name alone would delete the
    // entry of the editor geometry.
    first.reset();
    ASSERT_TRUE(app().FindVariable(AMBIENT_COLOR_VARIABLE)) << "the later geometry's entry stays";
    EXPECT_EQ(app().FindVariable(AMBIENT_COLOR_VARIABLE)->address, &editor->ambientColour);
    editor.reset();
    EXPECT_FALSE(app().FindVariable(AMBIENT_COLOR_VARIABLE));
}

// Saves from one level and loads in another, with blocks that differ in outline, flags, text and
// mapping. The scale goes from 2 to 512 pixels on the 256 wide texture, back to 2 in the file and
// to 512 again after loading.
TEST_F(WorldTest, BlocksFileRoundTrip) {
    const std::string wide = WritePng("wide.png", 256, 128);
    {
        LevelGeometry level(app());
        const Vector2 tri[3] = {{0, 0}, {64, 0}, {0, 64}};
        BlockRecord square = BlockOf(4, kSquare, BLOCK_SOLID, wide, "");
        square.uOffset = 0.25f;
        square.vOffset = 0.5f;
        square.scaleX = 2;
        level.AddBlock(square);
        BlockRecord turned = BlockOf(3, tri, BLOCK_TRIGGER_HINT, wide, "hint#Press Space to jump");
        turned.rotation = 45;
        level.AddBlock(turned);
        ASSERT_FLOAT_EQ(level.blocks[0]->scaleX, 512);
        // Saving has to convert the scale for the file and yet leave the block in pixels, or the
        // level on screen would change with each save.
        ASSERT_TRUE(level.SaveBlocksFile("saved.blk"));
        EXPECT_EQ(level.blocks[0]->properties, "#") << "an empty text becomes # in the block too";
        EXPECT_FLOAT_EQ(level.blocks[0]->scaleX, 512) << "the block keeps pixels";
        EXPECT_FALSE(level.SaveBlocksFile("no_such_folder/saved.blk"));
    }
    std::ifstream in("saved.blk");
    std::stringstream text;
    text << in.rdbuf();
    // Offset 0.25 and 0.5, scale 2 and 1, rotation 0. The vertical scale was not set in the record
    // and is written as 1.
    EXPECT_NE(text.str().find("0.250000 0.500000 2.000000 1.000000 0.000000\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("256 hint#Press Space to jump\n"), std::string::npos);

    LevelGeometry again(app(), "saved.blk");
    EXPECT_TRUE(again.loaded);
    EXPECT_TRUE(again.loadWarnings.empty());
    ASSERT_EQ(again.blockCount, 2);
    EXPECT_EQ(again.blocks[0]->properties, "#");
    EXPECT_FLOAT_EQ(again.blocks[0]->scaleX, 512);
    EXPECT_EQ(again.blocks[1]->vertexCount, 3);
    EXPECT_FLOAT_EQ(again.blocks[1]->rotation, 45);
    EXPECT_EQ(again.blocks[1]->properties, "hint#Press Space to jump");
}

// Here loaded is false and there are no warnings, whereas a file that opens but contains bad
// blocks counts as loaded.
TEST_F(WorldTest, AMissingFileLeavesTheLevelEmptyAndNotLoaded) {
    LevelGeometry level(app(), "level/none/none.blk");
    EXPECT_FALSE(level.loaded);
    EXPECT_EQ(level.blockCount, 0);
    EXPECT_TRUE(level.loadWarnings.empty());
}

// Of the three blocks the first is good, the second names a texture that does not exist and the
// third announces 9 vertices but ends before them. Two blocks and two warnings result.
TEST_F(WorldTest, ProblemsOfAFileAreShownOnceAndTheGoodBlocksLoad) {
    std::ofstream("bad.blk") << "3\n"
                             << texture << " 3\n1 #\n0 0\n40 0\n40 40\n0 0 1 1 0\n"
                             << "level/none.png 3\n1 #\n0 0\n40 0\n40 40\n0 0 1 1 0\n"
                             << texture << " 9\n1 #\n";
    // The temporary stream above is closed by now, so the whole text is in the file when it is
    // read.
    LevelGeometry level(app(), "bad.blk");
    EXPECT_TRUE(level.loaded);
    EXPECT_EQ(level.blockCount, 2);  // the block without its texture is kept with a stand-in
    ASSERT_EQ(level.loadWarnings.size(), 2u);
    // The warning about block 3 comes before the one about block 2: the text is parsed to its end
    // first, and textures are looked up only when the blocks are built.
    EXPECT_NE(level.loadWarnings[0].find("the file ends"), std::string::npos);
    EXPECT_NE(level.loadWarnings[1].find("does not exist; a stand-in is drawn"), std::string::npos)
        << level.loadWarnings[1];
    EXPECT_NE(level.loadWarnings[1].find("bad.blk: block 2 (level/none.png)"), std::string::npos) << level.loadWarnings[1];
    // Both warnings are gathered into a single message, so a badly damaged file does not flood the
    // user.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bad.blk"), std::string::npos);
}
