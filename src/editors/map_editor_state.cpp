/*
 * Builds the map editor's widgets, runs its tick, draws its frame, and opens and saves levels.
 * Update hands the camera to the renderer and the descriptor list, applies menu, checkbox and text
 * events, drops stale vertex indices and then calls the handler of the current mode. The handlers
 * share the selection, which holds plain pointers to blocks owned by the level, and descriptor
 * indices, so ClearSelections has to run before either list is emptied. Draw sets the camera again
 * and paints level, entities and the mode's overlay, in that order.
 */
#include "editors/map_editor_state.h"

#include <cstdio>

#include "app/application.h"
#include "app/editor_dialogs.h"
#include "editors/editor_keys.h"
#include "editors/map_editor_view.h"
#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "gui/gui_window.h"
#include "input/input_system.h"
#include "platform/image_loader.h"
#include "platform/message_box.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "world/blocks_file.h"
#include "world/file_replace.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"

namespace {

// Indexed by EditorMode, since button i sets mode i: a caption has to stand at its enum value.
constexpr const char* MODE_CAPTIONS[EDITOR_MODE_COUNT] = {"Select", "Camera", "VtxEdit", "TxcEdit", "BlockAdd",
                                                          "EntityAdd"};
// Entry i names bit i of a block's flags, so the order is fixed by the bits and new names go at
// the end.
constexpr const char* FLAG_NAMES[] = {"Solid",        "Ladder",
                                      "Alpha test",   "Alpha blend",
                                      "Breakable",    "Rigid block",
                                      "Trigger once", "Trigger mission completed",
                                      "Trigger hint"};
constexpr uint32_t STATUS_COLOUR = 0xFF7F7F7Fu;
constexpr uint32_t CURSOR_TEXT_COLOUR = 0xFFFFFFBFu;
constexpr const char* CAPTION = "Map editor";

void Tell(Application& app, const std::string& text) {
    ShowMessageBox(app.window.get(), text, CAPTION, MESSAGE_ICON_NONE);
}

}  // namespace

const char* FlagBoxName(int box) {
    return box >= 0 && box < static_cast<int>(std::size(FLAG_NAMES)) ? FLAG_NAMES[box] : "-";
}

MapEditorState::MapEditorState(Application& app) : GameState(app) {
    orderLabelTimer = 0;
    BuildGui();
}

// The widgets belong to the GUI manager and the members only point to them. They are deleted by
// owner, so a widget added without `this` as owner would outlive the editor.
MapEditorState::~MapEditorState() {
    app.gui->DeleteWidgetsOwnedBy(this);
    descriptors.reset();
    level.reset();
}

// Update and Draw use the level, the descriptors and the widget pointers without null checks, so
// all of them have to exist once this has run.
void MapEditorState::BuildGui() {
    level = std::make_unique<LevelGeometry>(app);
    descriptors = std::make_unique<EntityDescriptorList>(app);
    GuiManager& gui = *app.gui;
    root = gui.Add<GuiPanel>(0, 0, 640, 480, "", nullptr, this);
    root->colour = 0;
    optionsButton = gui.Add<GuiButton>(550, 10, 80, 40, "Options", root, this);
    gridBox = gui.Add<GuiEditBox>(550, 380, 80, 40, "1.0", root, this);
    textureButton = gui.Add<GuiButton>(550, 320, 80, 60, NO_TEXTURE, root, this);
    texturePreview = gui.Add<GuiPanel>(550, 240, 80, 80, NO_TEXTURE, root, this);
    for (int i = 0; i < EDITOR_MODE_COUNT; ++i)
        modeButtons[i] = gui.Add<GuiButton>(550, 60 + 30 * i, 80, 30, MODE_CAPTIONS[i], root, this);
    // Box i stands for flag bit i. The 32 boxes of 20 pixels fill the whole width of 640.
    for (int i = 0; i < FLAG_BOX_COUNT; ++i) flagBoxes[i] = gui.Add<GuiCheckBox>(20 * i, 440, 20, 20, "", root, this);
    propertyBox = gui.Add<GuiEditBox>(0, 460, 400, 20, "", root, this);
    // The blocks file's limit on a property text.
    propertyBox->maxLength = static_cast<int>(BLOCK_PROPERTY_LIMIT);
    statusLabel = gui.Add<GuiPanel>(400, 460, 240, 20, "", root, this);
    statusLabel->colour = STATUS_COLOUR;
    txcWindow = gui.Add<GuiWindow>(32, 32, 120, 240, "TxcEditWindow", root, this);
    txcWindow->visible = false;
    posXBox = gui.Add<GuiEditBox>(0, 0, 60, 35, "0", txcWindow, this);
    posYBox = gui.Add<GuiEditBox>(0, 35, 60, 35, "0", txcWindow, this);
    scaleXBox = gui.Add<GuiEditBox>(0, 70, 60, 35, "1", txcWindow, this);
    scaleYBox = gui.Add<GuiEditBox>(0, 105, 60, 35, "1", txcWindow, this);
    rotationBox = gui.Add<GuiEditBox>(0, 140, 60, 35, "0", txcWindow, this);
    applyButton = gui.Add<GuiButton>(0, 175, 112, 29, "Apply", txcWindow, this);
    // The labels share the 35 pixel pitch of the edit boxes, so label i stands beside box i.
    const char* labels[] = {"pos X", "pos Y", "scale X", "scale Y", "rotation"};
    for (int i = 0; i < 5; ++i) gui.Add<GuiPanel>(60, 35 * i, 52, 35, labels[i], txcWindow, this);
}

// The camera goes to the renderer first because the picking further down works in world
// coordinates. The mode handler runs last, on widgets and selections already brought up to date.
void MapEditorState::Update() {
    Renderer& renderer = *app.renderer;
    InputSystem& input = *app.input;
    if (renderer.GetCameraMode() != CAMERA_WORLD) renderer.SetCameraMode(CAMERA_WORLD);
    renderer.SetWorldCameraCenter(cameraX, cameraY);
    renderer.SetWorldViewSize(viewWidth, viewHeight);

    UpdateModeButtons();
    if (input.GetKeyState(KEY_F1) == KEY_PRESSED)
        ShowMessageBox(nullptr, "EDITOR help\nNothing here for now....\n", "About", MESSAGE_ICON_NONE);
    if (input.GetKeyState(KEY_ESCAPE) == KEY_PRESSED && input.GetKeyState(KEY_LEFT_SHIFT) == KEY_HELD)
        app.RequestState(STATE_MAIN_MENU);
    level->Update();
    // The list keeps its own copy of the camera, which has to be refreshed here to follow panning
    // and zooming.
    descriptors->cameraX = cameraX;
    descriptors->cameraY = cameraY;
    descriptors->viewWidth = viewWidth;
    descriptors->viewHeight = viewHeight;

    if (app.gui->HasEvent(GUI_EVENT_CLICKED, optionsButton)) {
        // The result is the index of the chosen item, so the cases follow the order of the
        // captions. Any other value does nothing.
        switch (ShowPopupMenu(app, {"Open LEV File", "Save LEV File", "Exit to Main Menu"})) {
        case 0: OpenLevel(); break;
        case 1: SaveLevel(); break;
        case 2: app.RequestState(STATE_MAIN_MENU); break;
        default: break;
        }
    }
    if (app.gui->HasEvent(GUI_EVENT_CLICKED, textureButton)) ChooseTexture();
    // Tab switches between a box of height 20 at y 460 and one of height 220 at y 260; the bottom
    // edge stays at 480 both times. IsCursorInViewport also tests for 460 to tell the two apart,
    // so the number has to change in both places.
    if (input.GetKeyState(KEY_TAB) == KEY_PRESSED) {
        const bool small = propertyBox->y == 460;
        propertyBox->y = small ? 260 : 460;
        propertyBox->h = small ? 220 : 20;
        propertyBox->UpdateLayout();
    }
    if (orderLabelTimer > 0) orderLabelTimer -= static_cast<float>(app.tickDt);
    UpdateFlagsAndProperties();
    // This has to come before UpdateMode, because the vertex handler indexes the block's vertices
    // with the selected numbers directly.
    KeepVertexSelectionValid();
    UpdateMode();
}

void MapEditorState::UpdateModeButtons() {
    for (int i = 0; i < EDITOR_MODE_COUNT; ++i)
        if (app.gui->HasEvent(GUI_EVENT_CLICKED, modeButtons[i])) mode = i;
    txcWindow->visible = mode == MODE_TXC_EDIT;
}

void MapEditorState::UpdateFlagsAndProperties() {
    for (int i = 0; i < FLAG_BOX_COUNT; ++i) {
        GuiCheckBox* box = flagBoxes[i];
        if (box->hovered) statusLabel->text = FlagBoxName(i);
        if (app.gui->HasEvent(GUI_EVENT_CLICKED, box)) {
            // The shift is done unsigned so that box 31 can reach the top bit. Box 3 gives 8:
            // flags of 1 become 9 when it is checked and 1 again when it is cleared.
            const int bit = static_cast<int>(1u << i);
            for (Block* block : selection) block->flags = box->checked ? (block->flags | bit) : (block->flags & ~bit);
        }
    }
    // Every selected block gets the same text, replacing whatever each one had before.
    if (app.gui->HasEvent(GUI_EVENT_TEXT_CHANGED, propertyBox))
        for (Block* block : selection) block->properties = propertyBox->text;
}

void MapEditorState::UpdateMode() {
    switch (mode) {
    case MODE_SELECT: UpdateSelectMode(); break;
    case MODE_CAMERA: UpdateCameraMode(); break;
    case MODE_VTX_EDIT: UpdateVertexMode(); break;
    case MODE_TXC_EDIT: UpdateTexCoordMode(); break;
    case MODE_BLOCK_ADD: UpdateBlockAddMode(); break;
    case MODE_ENTITY_ADD: UpdateEntityAddMode(); break;
    default: break;
    }
}

// Touches only the editor's pointers and indices, never the blocks or descriptors themselves, so
// it can run before or after those are removed.
void MapEditorState::ClearSelections() {
    selection.clear();
    selectedVertices.clear();
    movedBlocks.clear();
    moveOffsets.clear();
    hoveredBlock = nullptr;
    vertexBlock = nullptr;
    vertexDragging = false;
    pickedVertex = -1;
    hoveredDescriptor = -1;
    selectedDescriptor = -1;
}

void MapEditorState::OpenLevel() {
    const std::string path = ShowOpenFileDialog(app, "Game level file", "*.lev");
    if (!path.empty()) {
        const LevelManifest manifest = ReadLevelManifest(path);
        // The selection points into the blocks that ClearBlocks is about to destroy, so it is
        // dropped first.
        ClearSelections();
        level->ClearBlocks();
        level->LoadBlocksFile(manifest.blocksFile);
        // The editor's level stays drawn (and takes new blocks) whether or not the file was there.
        level->loaded = true;
        // LoadEntityFile appends, so without this the previous level's entities would stay in the
        // list.
        descriptors->Clear();
        descriptors->LoadEntityFile(manifest.entityFile);
    }
    // Outside the condition, so cancelling the dialog clears the selection too.
    ClearSelections();
}

// Both texts are checked and built in memory before anything is written, so a bad path, texture,
// block or descriptor returns while the old files are still untouched.
void MapEditorState::SaveLevel() {
    const std::string path = ShowSaveFileDialog(app, "Game level file", "*.lev");
    if (path.empty()) return;
    // The chosen .lev file is only read, for the names of the two files to write; it is not
    // written itself.
    const LevelManifest manifest = ReadLevelManifest(path);
    const std::string base = CurrentDirectoryBase();
    for (const std::string* file : {&manifest.blocksFile, &manifest.entityFile}) {
        // The manifest is a file like any other: it must not send the save anywhere but into the
        // game's folder.
        if (file->empty() || !PathLiesUnder(*file, base)) {
            Tell(app, "'" + path + "' names " + (file->empty() ? std::string("no file") : "'" + *file + "'") +
                          ", which is not a file in the game's folder; nothing was saved");
            return;
        }
    }
    std::vector<BlockRecord> records;
    std::string badTexture;
    if (!level->GatherRecords(records, &badTexture)) {
        Tell(app, "Failed creating '" + badTexture + "' texture; nothing was saved");
        return;
    }
    std::string blocksText, entityText, problem;
    if (!FormatBlocks(records, base, blocksText)) {
        Tell(app, "'" + manifest.blocksFile + "': a block cannot be written; nothing was saved");
        return;
    }
    if (!descriptors->FormatEntityFile(entityText, &problem)) {
        Tell(app, "'" + manifest.entityFile + "': " + problem + "; nothing was saved");
        return;
    }
    // Both files go in one call, so that blocks and entities of different saves do not end up side
    // by side.
    std::string failed;
    if (!ReplaceFiles({{manifest.blocksFile, blocksText}, {manifest.entityFile, entityText}}, failed))
        Tell(app, "'" + failed + "' cannot be written; the level files were left as they were");
}

void MapEditorState::ChooseTexture() {
    const std::string chosen = ShowOpenFileDialog(app, "Texture file", "*.*");
    if (chosen.empty()) return;
    // Kept relative to the current directory. The button's text is also where the choice is
    // stored: AddRectangleBlock takes a new block's texture from it.
    const std::string path = PathRelativeToBase(chosen, CurrentDirectoryBase());
    // Creating a texture of a file that is no picture would end the program and lose the work.
    if (!ImageFileDecodes(path)) {
        Tell(app, "Failed creating '" + path + "' texture");
        return;
    }
    textureButton->text = path;
    texturePreview->SetProperty(WIDGET_PROP_IMAGE, path);
}

bool MapEditorState::IsCursorInViewport() const {
    // These are screen pixels, not world coordinates, so zooming and panning do not alter the edit
    // area. Both limits are inclusive: 540 is inside, 541 is not.
    const int cx = app.input->cursorX, cy = app.input->cursorY;
    if (cx > 540 || cx < 0 || cy > 440 || cy < 0) return false;
    auto inside = [&](const Widget* w) {
        return cx >= w->rect.left && cx <= w->rect.right && cy >= w->rect.top && cy <= w->rect.bottom;
    };
    if (txcWindow->visible && inside(txcWindow)) return false;
    // The enlarged property box covers part of the edit area; typing into it must not select.
    if (propertyBox->y != 460 && inside(propertyBox)) return false;
    return true;
}

Vector2 MapEditorState::CursorWorld() const { return CursorWorldPosition(app); }

Vector2 MapEditorState::SnappedCursor() const {
    Vector2 at = CursorWorld();
    float step = 0;
    // ReadGridStep fills `step` only usefully when it returns true; otherwise the raw cursor
    // position is kept. Each axis is snapped on its own.
    if (ReadGridStep(gridBox->text, step)) at = {SnapToGrid(at.x, step), SnapToGrid(at.y, step)};
    return at;
}

void MapEditorState::Draw() {
    Renderer& renderer = *app.renderer;
    // Set again because UpdateCameraMode changes these fields after Update has passed them on;
    // otherwise the level would be drawn with the previous tick's camera.
    renderer.SetWorldCameraCenter(cameraX, cameraY);
    renderer.SetWorldViewSize(viewWidth, viewHeight);
    level->Render();
    descriptors->Draw();
    switch (mode) {
    // Camera mode has no case, so it shows the level and entities without selection marks.
    case MODE_SELECT:
    case MODE_TXC_EDIT: DrawSelection(); break;
    case MODE_VTX_EDIT: DrawVertexMode(); break;
    case MODE_BLOCK_ADD: DrawBlockAddMode(); break;
    case MODE_ENTITY_ADD: DrawEntityAddMode(); break;
    default: break;
    }
}

void MapEditorState::DrawOverlay() {
    RenderResource* font = app.renderer->GetDefaultFont();
    if (!font) return;
    // The default font is created on first use. The pointer is tested again afterwards, so a font
    // that is still absent only costs the text.
    if (!font->created) app.renderer->CreateResource(font);
    if (!font->font) return;
    const Vector2 at = CursorWorld();
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f | %5.1f", at.x, at.y);
    // The numbers are world coordinates, but the text is placed at the cursor's screen position, 8
    // pixels lower.
    font->font->DrawString(CURSOR_TEXT_COLOUR, text, static_cast<float>(app.input->cursorX),
                           static_cast<float>(app.input->cursorY + 8));
}
