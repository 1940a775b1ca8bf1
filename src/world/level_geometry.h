#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/block.h"
#include "world/block_flags.h"
#include "world/blocks_file.h"
#include "world/entity.h"

class Application;
class EntityManager;

inline constexpr uint32_t PLAY_AMBIENT_COLOR = 0xFF333333u;
inline constexpr uint32_t EDITOR_AMBIENT_COLOR = 0xFFFFFFFFu;
// The registry name of the ambient colour characters shade themselves with.
inline constexpr const char* AMBIENT_COLOR_VARIABLE = "ambient_color";
// The ambient colour a level has published, or `fallback` while none is.
uint32_t PublishedAmbientColour(const Application& app, uint32_t fallback);

// The solid world of a level: its blocks with their bodies, occluders and (in play) trigger and
// rigid-block entities. Breaks breakable blocks on hard impacts and draws the blocks in an opaque
// pass, a blended pass and one additive pass per point light. The map editor uses a variant that
// makes no entities.
class LevelGeometry : public Entity {
public:
    // Play: takes the published entity manager and reads the blocks file.
    LevelGeometry(Application& app, const std::string& blocksFile);
    // Editor: no file, no manager, white ambient, starts loaded so blocks can be added at once.
    explicit LevelGeometry(Application& app);
    ~LevelGeometry() override;

    void Update() override;
    void Render() override;

    // Adds every usable block of the file; problems are collected in loadWarnings and shown in
    // one message. The geometry is loaded when the file could be opened.
    void LoadBlocksFile(const std::string& path);
    // Writes every block through a temporary file; false (old file kept) when it failed.
    bool SaveBlocksFile(const std::string& path);
    // Every block as the blocks file holds it (scales relative to the texture's size); false, with
    // the texture named, when a block's texture cannot be read to learn its size.
    bool GatherRecords(std::vector<BlockRecord>& records, std::string* badTexture);

    // Builds a block from the record (scales relative to the texture's size) and appends it. The
    // outline is built as stored, the flags and texture path are kept as given. None (and `problem`
    // set) only for a vertex count outside 3..8 or numbers that are not finite. `problem` also
    // tells what play does differently from the record: a stand-in for a texture that is missing,
    // unreadable or outside the data tree (never opened), a trigger that is also rigid (played as
    // a trigger), a rigid block without area (static).
    Block* AddBlock(const BlockRecord& record, std::string* problem = nullptr);
    void RemoveBlock(Block* block);
    void ClearBlocks();

    Block* FindBlockAt(float x, float y) const;
    Block* FindBlockUnderMouse() const;
    Block* MoveBlockInOrder(Block* block, bool later);
    void ScaleTextureToPixels(Block* block);
    void ScaleTextureToRelative(Block* block);

    std::vector<std::unique_ptr<Block>> blocks;
    bool loaded = false;
    bool editor = false;
    int blockCount = 0;
    uint32_t ambientColour = PLAY_AMBIENT_COLOR;
    EntityManager* entityManager = nullptr;
    // What the last LoadBlocksFile left out or changed, one line each.
    std::vector<std::string> loadWarnings;

private:
    void Publish();
    // The power-of-two size the renderer gives the block's texture; 1 for a texture without size,
    // so the two scale conversions stay inverse.
    // False (1 x 1) when the texture is not created yet and its file is no image.
    bool TextureSize(Block* block, float& width, float& height);
    void DrawBlock(Block* block);
    // A block of an opaque pass with the depth and alpha test it is drawn with.
    struct Drawn {
        Block* block;
        float depth;
        uint32_t alphaTest;
    };
    void DrawByTexture(std::vector<Drawn>& drawn);
    std::vector<Drawn> drawnScratch_;
    void DestroyBlockObjects(Block* block);
    // Why the texture cannot be used (empty when it can), remembered per path.
    std::string TextureProblem(const std::string& path);

    std::map<std::string, std::string> textureProblems_;
};
