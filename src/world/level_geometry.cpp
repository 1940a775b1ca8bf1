/*
 * Turns block records into drawn, colliding and shadow-casting level geometry, and back into
 * records for saving. AddBlock checks a record, loads its texture and builds the body, the
 * occluder and, in play, the entity that acts for a trigger or a loose block. The block list's
 * order is the drawing order, from which Render derives depths, and it is also the order of saving
 * and, reversed, of picking. Texture scales are relative in the file and in pixels in memory, so
 * loading multiplies by the texture size and saving divides by it.
 */
#include "world/level_geometry.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/application.h"
#include "input/input_system.h"
#include "physics/body_user_data.h"
#include "physics/box2d_world.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "physics/polygon_geometry.h"
#include "platform/gl_device.h"
#include "platform/image_loader.h"
#include "platform/main_window.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/load_warnings.h"
#include "world/rigid_block.h"
#include "world/trigger_zone.h"

namespace {

constexpr float RIGID_BLOCK_DENSITY = 10.0f;
// Block depths are i / n - 1 over a 0.5..1000 depth range: up to this many blocks they stay at
// least four steps of the 24-bit depth buffer apart.
constexpr size_t MAX_REORDERED_BLOCKS = 4096;

}  // namespace

LevelGeometry::LevelGeometry(Application& app, const std::string& blocksFile) : Entity(app) {
    type = ENTITY_LEVEL;
    // Looked up before the blocks are loaded, because AddBlock hands the entities it makes to this
    // manager. With none published, the blocks are built without entities.
    entityManager = EntityManager::Published(app);
    LoadBlocksFile(blocksFile);
    ambientColour = PLAY_AMBIENT_COLOR;
    Publish();
}

LevelGeometry::LevelGeometry(Application& app) : Entity(app) {
    type = ENTITY_LEVEL;
    editor = true;
    // There is no file to wait for, so Update and Render work from the start on an empty list.
    loaded = true;
    ambientColour = EDITOR_AMBIENT_COLOR;
    Publish();
}

LevelGeometry::~LevelGeometry() {
    // Destroys bodies and occluders through the application, so its physics world and renderer
    // must still exist here.
    ClearBlocks();
    // The registry must not keep the address of a member that is going away.
    app.UnpublishVariable(AMBIENT_COLOR_VARIABLE, &ambientColour);
}

uint32_t PublishedAmbientColour(const Application& app, uint32_t fallback) {
    const std::optional<VariableRef> ref = app.FindVariable(AMBIENT_COLOR_VARIABLE);
    // The tag is checked before the cast below, so a variable published under this name with
    // another type gives the fallback instead of misread bytes.
    if (!ref || !ref->address || ref->typeTag != VARIABLE_COLOR) return fallback;
    return *static_cast<const uint32_t*>(ref->address);
}

void LevelGeometry::Publish() { app.PublishVariable(AMBIENT_COLOR_VARIABLE, &ambientColour, VARIABLE_COLOR); }

// Gives the texture's size in pixels, creating the device texture first if needed. A size that is
// not known stays 1, so scaling by it changes nothing and dividing by it is harmless. False means
// only that a texture not yet created has no pixels and its file no longer decodes.
bool LevelGeometry::TextureSize(Block* block, float& width, float& height) {
    width = height = 1.0f;
    RenderResource* texture = block->texture;
    if (!texture) return true;
    if (!texture->created) {
        // The renderer ends the program on a texture file it cannot create; one that went away
        // or changed since the block was made is found out here instead.
        if (!texture->pixels && !ImageFileDecodes(texture->name)) return false;
        app.renderer->CreateResource(texture);
    }
    if (!texture->texture) return true;
    if (texture->texture->GetWidth() > 0) width = static_cast<float>(texture->texture->GetWidth());
    if (texture->texture->GetHeight() > 0) height = static_cast<float>(texture->texture->GetHeight());
    return true;
}

// A stored scale of 0.5 on a texture 128 pixels wide becomes 64; GatherRecords divides by 128
// again and writes 0.5.
void LevelGeometry::ScaleTextureToPixels(Block* block) {
    float width = 1, height = 1;
    TextureSize(block, width, height);
    block->scaleX *= width;
    block->scaleY *= height;
}

void LevelGeometry::ScaleTextureToRelative(Block* block) {
    float width = 1, height = 1;
    TextureSize(block, width, height);
    block->scaleX /= width;
    block->scaleY /= height;
}

// Returns null only for a bad vertex count or a refused outline, both found before anything is
// created, so there is nothing to undo. Other troubles leave a usable block and are told in
// `problem`, which ends up empty when there were none. Light maps are not rebuilt here; that is
// left to the caller, as LoadBlocksFile does once for all its blocks.
Block* LevelGeometry::AddBlock(const BlockRecord& record, std::string* problem) {
    std::vector<std::string> notes;
    auto report = [&](Block* result) {
        if (problem) {
            problem->clear();
            for (const std::string& note : notes) *problem += (problem->empty() ? "" : "; ") + note;
        }
        return result;
    };
    const int vertexCount = record.vertexCount;
    if (vertexCount < MIN_BLOCK_VERTICES || vertexCount > MAX_BLOCK_VERTICES) {
        notes.push_back("vertex count " + std::to_string(vertexCount) + " is outside 3..8");
        return report(nullptr);
    }
    Vector2 vertices[MAX_BLOCK_VERTICES];
    for (int i = 0; i < vertexCount; ++i) vertices[i] = {record.vertices[i].x, record.vertices[i].y};
    const Vector2 m = VertexMean(vertices, vertexCount);
    phys::b2PolygonDef shape;
    shape.vertexCount = vertexCount;
    OutlineInMetres(vertices, vertexCount, shape.vertices);
    // Thin, concave or clockwise outlines are built as stored (the physics world runs them
    // without harm); only numbers it cannot take at all are refused.
    const phys::PolygonCheck check = phys::CheckPolygonBasics(shape.vertices, vertexCount);
    if (check != phys::POLYGON_OK) {
        notes.push_back(std::string("outline refused: ") + phys::PolygonCheckText(check));
        return report(nullptr);
    }
    // The stored flags keep every bit; play decides what it can honour in a working copy.
    const int flags = record.flags;
    // Only this copy loses bits below. The block keeps the record's flags, so saving writes them
    // back unchanged unless play has altered them.
    int working = flags;
    if ((working & BLOCK_RIGID) && (working & BLOCK_TRIGGER_FLAGS)) {
        // One body cannot be both a sensor and a loose object: the trigger wins.
        working &= ~BLOCK_RIGID;
        notes.push_back("a trigger block cannot also be a rigid block; it is played as a trigger");
    }

    auto owned = std::make_unique<Block>();
    Block* block = owned.get();
    block->texturePath = record.texture;
    const std::string textureProblem = TextureProblem(record.texture);
    if (textureProblem.empty()) {
        block->texture = app.renderer->LoadTexture(record.texture);
    } else {
        block->texture = app.renderer->LoadStandInTexture();
        notes.push_back(textureProblem + "; a stand-in is drawn");
    }
    block->vertexCount = vertexCount;
    std::copy(vertices, vertices + vertexCount, block->vertices);
    block->uOffset = record.uOffset;
    block->vOffset = record.vOffset;
    block->scaleX = record.scaleX;
    block->scaleY = record.scaleY;
    block->rotation = record.rotation;
    // The scale must be in pixels before the texture coordinates are computed from the block.
    ScaleTextureToPixels(block);
    block->ComputeTexCoords();

    shape.friction = 1.0f;
    shape.restitution = 0.0f;
    shape.density = 0.0f;
    shape.isSensor = false;
    shape.userData = HitEffectToUserData(HIT_SMOKE);
    shape.filter = collision::FILTER_SOLID_BLOCK;
    block->flags = flags;
    block->properties = record.properties;

    phys::b2BodyDef body;
    body.position.Set(m.x * METRES_PER_PIXEL, m.y * METRES_PER_PIXEL);
    body.angle = 0.0f;
    body.allowSleep = true;
    body.isSleeping = false;

    // Entities exist only in play, with a manager to own them.
    EntityManager* owner = editor ? nullptr : entityManager;
    // The manager owns the entity; the block keeps a plain pointer, through which DrawBlock lets
    // the entity draw it. With several trigger flags each entity is added, and the block points to
    // the last one.
    auto attach = [&](Entity* entity) {
        owner->Add(entity);
        block->attached = entity;
    };
    if (working & BLOCK_TRIGGER_ONCE) {
        // Clearing the solid bit here and in the two cases below also decides the collision filter
        // and what the occluder is told further down.
        working &= ~BLOCK_SOLID;
        if (owner) attach(new TriggerOnce(app, block));
    }
    if (working & BLOCK_TRIGGER_MISSION_COMPLETED) {
        working &= ~BLOCK_SOLID;
        if (owner) attach(new MissionTrigger(app, block));
    }
    if (working & BLOCK_TRIGGER_HINT) {
        working &= ~BLOCK_SOLID;
        if (owner) attach(new HintTrigger(block, app));
    }
    const bool rigid = working & BLOCK_RIGID;
    if (rigid) {
        // Box2D takes a body's mass from the density of its shapes, so the zero set above keeps
        // all other blocks static. The body starts asleep and stays at rest until something wakes
        // it.
        shape.density = RIGID_BLOCK_DENSITY;
        body.isSleeping = true;
        shape.filter.groupIndex = collision::GROUP_NONE;
        working &= ~BLOCK_SOLID;
        if (owner) attach(new RigidBlock(app, block));
    } else if (!(working & BLOCK_SOLID)) {
        // The block keeps a shape that point tests can find but that takes part in no collisions.
        shape.filter.groupIndex = collision::GROUP_NEVER_TOUCH;
        shape.filter.maskBits = collision::MASK_NONE;
    }
    // Comes after the choices above because it replaces their group. The mask is left alone, so a
    // ladder that is not solid keeps its empty mask.
    if (working & BLOCK_LADDER) shape.filter.groupIndex = collision::GROUP_LADDER;

    // A trigger has already given the block its sensor body.
    if (!block->body) {
        block->body = app.physics->world->CreateBody(&body);
        if (block->body) block->body->CreateShape(&shape);
    }
    if (rigid) {
        // A dynamic body needs an outline with area; without one the block stays where it is.
        if (block->body && !block->body->SetMassFromShapes())
            notes.push_back("the outline has no area, so the rigid block stays static");
    } else {
        // Rigid blocks get no occluder. The solid bit comes from the working copy, so a trigger
        // stored as solid is passed as not solid.
        block->occluder = app.renderer->AddOccluder(block->vertices, block->vertexCount, working & BLOCK_SOLID);
    }
    blocks.push_back(std::move(owned));
    ++blockCount;
    return report(block);
}

// An empty result means the texture can be used. The verdict is remembered by path, so a texture
// shared by hundreds of blocks is decoded for this check once. The tests run from cheap to costly,
// and a path outside the data tree is turned down before the disk is asked about it. The error
// code keeps the file query from throwing.
std::string LevelGeometry::TextureProblem(const std::string& path) {
    auto known = textureProblems_.find(path);
    if (known != textureProblems_.end()) return known->second;
    std::string problem;
    std::error_code error;
    if (!IsDataTreePath(path)) problem = "the texture path leaves the data tree";
    else if (!std::filesystem::is_regular_file(ToDataPath(path), error)) problem = "the texture file does not exist";
    else if (!ImageFileDecodes(path)) problem = "the texture file is not a picture that can be read";
    textureProblems_.emplace(path, problem);
    return problem;
}

void LevelGeometry::LoadBlocksFile(const std::string& path) {
    // Stays false if the file cannot be opened, which makes Update and Render return at once.
    loaded = false;
    loadWarnings.clear();
    BlocksFileContent content = ReadBlocksFile(path);
    if (!content.opened) {
        // The level goes on empty, as without blocks; the player learns which file is missing.
        ShowLoadWarnings(app, {"'" + path + "': the blocks file cannot be opened; the level has no blocks"});
        return;
    }
    loadWarnings = std::move(content.warnings);
    for (const BlockRecord& record : content.blocks) {
        const std::string label = path + ": block " + std::to_string(record.index) + " (" + record.texture + ")";
        std::string problem;
        Block* block = AddBlock(record, &problem);
        // A skipped block still has its index from the file in the warning, so the numbers match
        // the file and not the shorter block list.
        if (!block) loadWarnings.push_back(label + ": " + problem + "; block skipped");
        else if (!problem.empty()) loadWarnings.push_back(label + ": " + problem);
    }
    loaded = true;
    // Done once after the last block, because the maps depend on the occluders of the whole level.
    app.renderer->RebuildLightMaps();
    ShowLoadWarnings(app, loadWarnings);
}

bool LevelGeometry::SaveBlocksFile(const std::string& path) {
    std::vector<BlockRecord> records;
    // Gathering comes first, so a texture whose size cannot be had ends the save before the file
    // is written.
    if (!GatherRecords(records, nullptr)) return false;
    return WriteBlocksFile(path, records, CurrentDirectoryBase());
}

// Builds the records in block order. On failure `records` holds only the blocks before the bad one
// and must not be used; `badTexture`, if given, names the texture. Empty properties become "#" in
// the block itself, not just in its record.
bool LevelGeometry::GatherRecords(std::vector<BlockRecord>& records, std::string* badTexture) {
    records.clear();
    records.reserve(blocks.size());
    for (const auto& block : blocks) {
        if (block->properties.empty()) block->properties = "#";
        BlockRecord record;
        record.texture = block->texturePath;
        record.vertexCount = block->vertexCount;
        for (int i = 0; i < block->vertexCount; ++i) record.vertices[i] = {block->vertices[i].x, block->vertices[i].y};
        record.flags = block->flags;
        record.properties = block->properties;
        float width = 1, height = 1;
        // Dividing by the fallback size of 1 would store a pixel scale as a relative one, so an
        // unreadable texture stops the gathering.
        if (!TextureSize(block.get(), width, height)) {
            if (badTexture) *badTexture = record.texture;
            return false;
        }
        record.uOffset = block->uOffset;
        record.vOffset = block->vOffset;
        record.scaleX = block->scaleX / width;
        record.scaleY = block->scaleY / height;
        record.rotation = block->rotation;
        records.push_back(std::move(record));
    }
    return true;
}

// Gives back what the block holds in the physics world and the renderer. Destroying a Box2D body
// destroys its shapes too. The attached entity is not touched, as the manager owns it.
void LevelGeometry::DestroyBlockObjects(Block* block) {
    if (block->body) app.physics->world->DestroyBody(block->body);
    block->body = nullptr;
    if (block->occluder) app.renderer->RemoveOccluder(block->occluder);
    block->occluder = nullptr;
    app.renderer->ReleaseResource(block->texture);
}

void LevelGeometry::RemoveBlock(Block* block) {
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.get() == block; });
    // A block that is not in this list is ignored, so nothing is destroyed twice.
    if (it == blocks.end()) return;
    DestroyBlockObjects(block);
    blocks.erase(it);
    --blockCount;
    // The removed occluder may have cast shadows, so the maps are made anew. ClearBlocks leaves
    // this out.
    app.renderer->RebuildLightMaps();
}

void LevelGeometry::ClearBlocks() {
    for (const auto& block : blocks) DestroyBlockObjects(block.get());
    blocks.clear();
    blockCount = 0;
}

void LevelGeometry::Update() {
    if (!loaded) return;
    PhysicsWorld& physics = *app.physics;
    for (const auto& block : blocks) {
        // Breaking clears the solid bit, so a block breaks once and is passed over from then on.
        if (!(block->flags & BLOCK_BREAKABLE) || !(block->flags & BLOCK_SOLID)) continue;
        phys::b2Shape* shape = block->Shape();
        if (!shape || !physics.FindImpactContact(shape)) continue;
        block->flags &= ~BLOCK_SOLID;
        phys::b2FilterData filter = shape->GetFilterData();
        filter.maskBits = collision::MASK_BROKEN_BLOCK;
        filter.groupIndex = collision::GROUP_BROKEN_BLOCK;
        shape->SetFilterData(filter);
        // Box2D decides which pairs may touch when their bounds first meet, so pairs that already
        // exist would go on using the old filter without this.
        physics.world->Refilter(shape);
    }
}

void LevelGeometry::DrawBlock(Block* block) {
    if (block->attached) block->attached->Render();
    else app.renderer->DrawTexturedPolygon(block->texture, block->vertices, block->texCoords, block->vertexCount);
}

// Draws opaque blocks under the depth test, each at a depth of its own. No two of them can then
// meet at a pixel's final colour in an order that matters (unblended, or blended additively with
// one block passing per pixel), so they go by texture and the device joins each run into one
// draw. With too many blocks for the depth buffer to keep their depths apart, the order is kept.
void LevelGeometry::DrawByTexture(std::vector<Drawn>& drawn) {
    Renderer& renderer = *app.renderer;
    GlDevice& d = *renderer.GetDevice();
    // Equal entries keep their order through the stable sort. Blocks without the alpha test come
    // first, so the state changes at most once within the list. std::less gives a dependable order
    // even for pointers to unrelated objects, which a plain < does not promise.
    if (blocks.size() <= MAX_REORDERED_BLOCKS)
        std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
            if (a.alphaTest != b.alphaTest) return a.alphaTest < b.alphaTest;
            return std::less<const RenderResource*>()(a.block->texture, b.block->texture);
        });
    for (const Drawn& entry : drawn) {
        d.SetRenderState(D3DRS_ALPHATESTENABLE, entry.alphaTest);
        // The depth was fixed before sorting, so a block drawn early still lies behind or in front
        // as its place in the level says.
        renderer.SetDepth(entry.depth);
        DrawBlock(entry.block);
    }
}

// Draws unlit opaque blocks, then blended ones, then adds each light's share on top. Opaque blocks
// may go in any order thanks to their depths, but blended ones mix with what is already there and
// so go from first to last.
void LevelGeometry::Render() {
    if (!loaded) return;
    Renderer& renderer = *app.renderer;
    GlDevice& d = *renderer.GetDevice();
    const float n = static_cast<float>(blocks.size());
    // With four blocks the depths are -1, -0.75, -0.5 and -0.25. It is called only while visiting
    // a block, so an empty level does not divide by zero.
    auto depthOf = [&](size_t i) { return static_cast<float>(i) / n - 1.0f; };
    auto each = [&](bool backwards, auto&& visit) {
        if (backwards)
            for (size_t i = blocks.size(); i-- > 0;) visit(i, blocks[i].get());
        else
            for (size_t i = 0; i < blocks.size(); ++i) visit(i, blocks[i].get());
    };

    d.SetRenderState(D3DRS_ZENABLE, 1);
    d.SetRenderState(D3DRS_LIGHTING, 1);
    d.SetRenderState(D3DRS_AMBIENT, ambientColour);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Opaque pass from the last block to the first; the depth values keep later blocks in front.
    // The alpha test goes on at the first alpha-tested block and stays on.
    uint32_t alphaTest = d.GetRenderState(D3DRS_ALPHATESTENABLE);
    std::vector<Drawn>& opaque = drawnScratch_;
    opaque.clear();
    each(true, [&](size_t i, Block* b) {
        if (!InOpaquePass(b->flags)) return;
        if (b->flags & BLOCK_ALPHA_TEST) alphaTest = 1;
        opaque.push_back({b, depthOf(i), alphaTest});
    });
    DrawByTexture(opaque);
    // The sort can leave the device in the state of another block than the last one visited, so
    // the running value is set again for the blended pass.
    d.SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    each(false, [&](size_t i, Block* b) {
        if (!InBlendedPass(b->flags)) return;
        if (b->flags & BLOCK_ALPHA_TEST) d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        renderer.SetDepth(depthOf(i));
        DrawBlock(b);
    });
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

    for (const auto& light : renderer.GetLights()) {
        renderer.SetDepth(0);
        d.SetRenderState(D3DRS_ZENABLE, 0);
        const bool shown = renderer.CompositeLight(light.get());
        d.SetRenderState(D3DRS_AMBIENT, light->color);
        // The source is multiplied by the back buffer's alpha and added to the colour already
        // there, so a block is brightened only as far as the light's map reaches.
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
        d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d.SetRenderState(D3DRS_ZENABLE, 1);
        // A light off the view adds nothing; one in view adds only within its square, the one
        // place the back buffer's alpha holds its map, so blocks outside the square are left out.
        IntRect rect;
        if (!shown || !renderer.GetLightScreenRect(*light, rect)) continue;
        d.SetScissorRect(rect);
        d.SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
        // The same area as the scissor rectangle, but in level pixels, to test block outlines: a
        // light at x 100 with radius 50 spans 50 to 150.
        const FloatRect square{light->x - light->radius, light->x + light->radius, light->y - light->radius,
                               light->y + light->radius};
        // Shares its storage with the opaque list, which has been drawn by now; reusing it saves
        // an allocation for each light.
        std::vector<Drawn>& lit = drawnScratch_;
        lit.clear();
        each(true, [&](size_t i, Block* b) {
            if (!InLightPass(b->flags) || (b->flags & BLOCK_ALPHA_BLEND)) return;
            if (!PolygonOverlapsRect(b->vertices, b->vertexCount, square)) return;
            lit.push_back({b, depthOf(i), 1});
        });
        DrawByTexture(lit);
        // Blended blocks are not sorted by texture, for the same reason as in the unlit pass.
        each(false, [&](size_t i, Block* b) {
            if (!InLightPass(b->flags) || !(b->flags & BLOCK_ALPHA_BLEND)) return;
            if (!PolygonOverlapsRect(b->vertices, b->vertexCount, square)) return;
            renderer.SetDepth(depthOf(i));
            DrawBlock(b);
        });
    }

    // Returns the device to plain alpha blending without lighting, depth or scissor tests, so
    // later drawing is not clipped to the last light's rectangle.
    d.SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    renderer.SetDepth(0);
    d.SetRenderState(D3DRS_ZENABLE, 0);
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}

Block* LevelGeometry::FindBlockAt(float x, float y) const {
    const phys::b2Vec2 p(x * METRES_PER_PIXEL, y * METRES_PER_PIXEL);
    // Searches from the last block, so where blocks overlap the one drawn in front is found.
    // Blocks without a shape are passed over.
    for (size_t i = blocks.size(); i-- > 0;) {
        const Block* block = blocks[i].get();
        const phys::b2Shape* shape = block->Shape();
        if (shape && shape->TestPoint(block->body->GetXForm(), p)) return blocks[i].get();
    }
    return nullptr;
}

Block* LevelGeometry::FindBlockUnderMouse() const {
    float x0 = 0, y0 = 0, w = 0, h = 0;
    app.renderer->GetWorldCameraCenter(x0, y0);
    app.renderer->GetWorldViewSize(w, h);
    const float cx = static_cast<float>(app.input->cursorX), cy = static_cast<float>(app.input->cursorY);
    // Scales the cursor from a 640 by 480 screen to the view and shifts it to the view's corner.
    // With cursor x 480, a view 320 wide and its centre at 1000, this gives 240 + 1000 - 160 =
    // 1080.
    return FindBlockAt(cx * w / 640.0f + x0 - w / 2, cy * h / 480.0f + y0 - h / 2);
}

// Swaps the block with its neighbour, which changes its depth, picking and saving order by one
// place. At either end, or for a block not in the list, nothing moves. Only the owning pointers
// change places, so pointers to the blocks stay valid.
Block* LevelGeometry::MoveBlockInOrder(Block* block, bool later) {
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.get() == block; });
    if (it == blocks.end()) return block;
    if (later && it + 1 == blocks.end()) return block;
    if (!later && it == blocks.begin()) return block;
    std::iter_swap(it, later ? it + 1 : it - 1);
    return block;
}
