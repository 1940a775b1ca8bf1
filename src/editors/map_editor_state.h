#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "editors/entity_descriptor_list.h"
#include "platform/matrix.h"

class GuiButton;
class GuiCheckBox;
class GuiEditBox;
class GuiPanel;
class GuiWindow;
class LevelGeometry;
struct Block;

enum EditorMode {
    MODE_SELECT = 0,
    MODE_CAMERA = 1,
    MODE_VTX_EDIT = 2,
    MODE_TXC_EDIT = 3,
    MODE_BLOCK_ADD = 4,
    MODE_ENTITY_ADD = 5,
};
inline constexpr int EDITOR_MODE_COUNT = 6;
inline constexpr int FLAG_BOX_COUNT = 32;
// The text of the texture button until a texture is chosen.
inline constexpr const char* NO_TEXTURE = "<texture>";

// The names shown for flag box i (0..8 name a block flag, the rest "-").
const char* FlagBoxName(int box);

// State 2: the map editor. Edits a level's blocks (select, move, reorder, delete, reshape, map
// textures, drag out new ones, flags and property text) and its entities as descriptors, under an
// editor camera that pans and zooms; opens a level through its manifest and saves the blocks file
// and the entity file the manifest names. Left Shift + Escape goes back to the main menu.
class MapEditorState : public GameState {
public:
    explicit MapEditorState(Application& app);
    ~MapEditorState() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override;

    // The cursor lies in the edit area: x 0..540, y 0..440, outside the texture window while it
    // shows and outside the enlarged property box.
    bool IsCursorInViewport() const;

    // Steps of Update and the Options menu's actions.
    void BuildGui();
    void UpdateModeButtons();
    void UpdateFlagsAndProperties();
    void UpdateMode();
    void OpenLevel();
    void SaveLevel();
    void ChooseTexture();

    // The mode handlers, their drawing and helpers.
    void UpdateSelectMode();
    void UpdateCameraMode();
    void UpdateVertexMode();
    void UpdateTexCoordMode();
    void UpdateBlockAddMode();
    void UpdateEntityAddMode();
    void DrawSelection();
    void DrawVertexMode();
    void DrawBlockAddMode();
    void DrawEntityAddMode();
    bool IsBlockSelected(const Block* block) const;
    void ComputeSelectionBounds();
    int PickVertex() const;
    int FindSelectedVertex(int vertex) const;
    bool CanInsertVertex() const;
    void FillTexturePanel();
    void AddRectangleBlock();
    void AddEntityFromMenu();

    Vector2 CursorWorld() const;
    // The cursor snapped to the grid (unsnapped when the grid box holds no positive step).
    Vector2 SnappedCursor() const;
    // Forgets the vertex selection when the block it belongs to is no longer the first selected
    // one, and indices the block no longer has.
    void KeepVertexSelectionValid();
    void ClearSelections();

    GuiPanel* root = nullptr;
    int mode = MODE_SELECT;
    GuiButton* modeButtons[EDITOR_MODE_COUNT] = {};
    std::unique_ptr<LevelGeometry> level;
    std::unique_ptr<EntityDescriptorList> descriptors;
    Block* hoveredBlock = nullptr;
    std::vector<Block*> selection;
    int pickedVertex = -1;
    std::vector<int> selectedVertices;
    int hoveredDescriptor = -1;
    int selectedDescriptor = -1;
    std::vector<Vector2> moveOffsets;
    // The blocks of a snapped group move, parallel to moveOffsets; empty outside one.
    std::vector<Block*> movedBlocks;
    Vector2 groupCorner;
    float orderLabelTimer = 0;
    GuiCheckBox* flagBoxes[FLAG_BOX_COUNT] = {};
    GuiEditBox* propertyBox = nullptr;
    GuiPanel* statusLabel = nullptr;
    int cameraDragX = 0, cameraDragY = 0;
    bool vertexDragging = false;
    // The block the selected vertices belong to.
    Block* vertexBlock = nullptr;
    GuiWindow* txcWindow = nullptr;
    GuiEditBox* posXBox = nullptr;
    GuiEditBox* posYBox = nullptr;
    GuiEditBox* scaleXBox = nullptr;
    GuiEditBox* scaleYBox = nullptr;
    GuiEditBox* rotationBox = nullptr;
    GuiButton* applyButton = nullptr;
    Vector2 dragAnchor;
    Vector2 dragEnd;
    float cameraX = 320, cameraY = 240, viewWidth = 640, viewHeight = 480;
    GuiButton* optionsButton = nullptr;
    GuiEditBox* gridBox = nullptr;
    GuiButton* textureButton = nullptr;
    GuiPanel* texturePreview = nullptr;
};
