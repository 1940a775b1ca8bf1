// The map editor's block tools and the placing of entities: one handler per mode, run once per
// tick, and the overlays they draw.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/application.h"
#include "app/editor_dialogs.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "editors/editor_keys.h"
#include "editors/map_editor_state.h"
#include "editors/map_editor_view.h"
#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "gui/gui_window.h"
#include "input/input_system.h"
#include "physics/box2d_body.h"
#include "physics/box2d_shape.h"
#include "physics/polygon_geometry.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "world/block.h"
#include "world/block_flags.h"
#include "world/level_geometry.h"

namespace {

constexpr uint32_t HOVERED_FILL = 0x5B3F7FBFu, BLOCK_OUTLINE = 0x7FBF7F3Fu;
constexpr uint32_t SELECTED_FILL = 0x79D33F3Fu;
constexpr uint32_t HOT_FILL_SAME = 0xFF3F7FFFu, HOT_FILL_OTHER = 0x5BFF7F00u, HOT_OUTLINE = 0xBFFF3FFFu;
constexpr uint32_t CHOSEN_FILL = 0xFF7F7FBFu, CHOSEN_OUTLINE = 0xBFFF3F3Fu;
constexpr uint32_t RECT_LEFT_FILL = 0x7F7F7F7Fu, RECT_RIGHT_FILL = 0x7F7F3F3Fu, RECT_OUTLINE = 0xFF000000u;
constexpr uint32_t ORDER_LABEL_COLOUR = 0xFFFF5C00u;
// The shortest drag, in world units, that makes a block or an entity; it keeps a plain click from
// creating one.
constexpr float MIN_DRAG = 2.0f;
// Tested before the view is halved, so the view can end up narrower than this: from 640 the steps
// run down to 20, which still passes, and stop at 10.
constexpr float MIN_VIEW_WIDTH = 16.0f;
constexpr float ORDER_LABEL_SECONDS = 3.0f;

// The cast is unchecked and relies on blocks having polygon shapes. A null shape stays null, which
// UpdateVertexMode tests for.
phys::b2PolygonShape* PolygonOf(const Block* block) {
    return static_cast<phys::b2PolygonShape*>(block->Shape());
}

Vector2 BodyPosition(const Block* block) {
    const phys::b2Vec2 p = block->body->GetPosition();
    return {p.x, p.y};
}

// The block's pixel vertices from its shape: (local + body position) x 20.
void PixelsFromShape(Block* block) {
    // A block's outline exists twice: in metres in the shape, relative to the body, and in world
    // pixels in the block. The shape is the source here, vertex count included. A local x of 0.5
    // on a body at 2 gives 50 pixels. The body's angle plays no part.
    const phys::b2PolygonShape* shape = PolygonOf(block);
    const Vector2 body = BodyPosition(block);
    block->vertexCount = shape->GetVertexCount();
    for (int i = 0; i < block->vertexCount; ++i) {
        const phys::b2Vec2 v = shape->GetVertices()[i];
        block->vertices[i] = {(v.x + body.x) * PIXELS_PER_METRE, (v.y + body.y) * PIXELS_PER_METRE};
    }
}

// The inverse of PixelsFromShape for one point: pixel 50 on a body at 2 metres is 2.5 - 2 = 0.5.
// It also ignores the angle, so the two have to change together.
phys::b2Vec2 LocalOf(const Block* block, Vector2 pixel) {
    const Vector2 body = BodyPosition(block);
    return phys::b2Vec2(pixel.x * METRES_PER_PIXEL - body.x, pixel.y * METRES_PER_PIXEL - body.y);
}

// True in every state but up, so also in the ticks in which Ctrl goes down or is let go; ctrlHeld
// is true only in the held state between them.
bool ctrlDown(const InputSystem& input) { return input.GetKeyState(KEY_LEFT_CTRL) != KEY_UP; }
bool ctrlHeld(const InputSystem& input) { return input.GetKeyState(KEY_LEFT_CTRL) == KEY_HELD; }
bool Held(const InputSystem& input, int code) { return input.GetKeyState(code) == KEY_HELD; }
bool Pressed(const InputSystem& input, int code) { return input.GetKeyState(code) == KEY_PRESSED; }
bool Released(const InputSystem& input, int code) { return input.GetKeyState(code) == KEY_RELEASED; }

}  // namespace

bool MapEditorState::IsBlockSelected(const Block* block) const {
    // Compares addresses without reading the block, so a pointer can be tested before it is
    // followed.
    return std::find(selection.begin(), selection.end(), block) != selection.end();
}

// Finds only the corner with the smallest x and y, which is what a group move snaps. Vertices (40,
// 60) and (100, 20) give (40, 20), a point no vertex has to lie on. `first` makes the first vertex
// overwrite the corner of an earlier move; an empty selection leaves that corner as it was.
void MapEditorState::ComputeSelectionBounds() {
    bool first = true;
    for (const Block* block : selection)
        for (int i = 0; i < block->vertexCount; ++i) {
            const Vector2 v = block->vertices[i];
            if (first || v.x < groupCorner.x) groupCorner.x = v.x;
            if (first || v.y < groupCorner.y) groupCorner.y = v.y;
            first = false;
        }
}

int MapEditorState::PickVertex() const {
    if (selection.empty()) return -1;
    const Block* block = selection.front();
    const Vector2 at = CursorWorld();
    // The same half size as in DrawSquare, so a vertex reacts exactly where its square is drawn.
    // Where squares overlap, the lowest index wins.
    const float d = 5.0f * GetViewScale(*app.renderer);
    for (int i = 0; i < block->vertexCount; ++i)
        if (std::fabs(block->vertices[i].x - at.x) < d && std::fabs(block->vertices[i].y - at.y) < d) return i;
    return -1;
}

// Returns the place in selectedVertices, not the vertex number; that place is also the index of
// the vertex's offset in moveOffsets.
int MapEditorState::FindSelectedVertex(int vertex) const {
    const auto it = std::find(selectedVertices.begin(), selectedVertices.end(), vertex);
    return it == selectedVertices.end() ? -1 : static_cast<int>(it - selectedVertices.begin());
}

bool MapEditorState::CanInsertVertex() const {
    if (selection.empty() || selectedVertices.size() != 2) return false;
    const int n = selection.front()->vertexCount;
    // Neighbours differ by 1, or by n - 1 across the closing edge. With four vertices, 0 and 3
    // qualify and 0 and 2 do not. A vertex selected twice gives 0 and is refused.
    const int gap = std::abs(selectedVertices[0] - selectedVertices[1]);
    return gap == 1 || gap == n - 1;
}

// Vertex numbers mean nothing without their block, so a change of the first selected block drops
// them together with any drag. With no block the count is 0, which removes every index.
void MapEditorState::KeepVertexSelectionValid() {
    Block* first = selection.empty() ? nullptr : selection.front();
    if (first != vertexBlock) {
        selectedVertices.clear();
        moveOffsets.clear();
        pickedVertex = -1;
        vertexDragging = false;
        vertexBlock = first;
    }
    const int count = first ? first->vertexCount : 0;
    std::erase_if(selectedVertices, [&](int v) { return v < 0 || v >= count; });
    if (pickedVertex >= count) pickedVertex = -1;
}

// Entities win over blocks under the cursor, and selecting one kind deselects the other. Nothing
// happens while the cursor is outside the edit area, so a move pauses there.
void MapEditorState::UpdateSelectMode() {
    if (!IsCursorInViewport()) return;
    InputSystem& input = *app.input;
    hoveredDescriptor = descriptors->PickAtCursor(3.0f);
    if (hoveredDescriptor >= 0) {
        hoveredBlock = nullptr;
        if (Released(input, KEY_MOUSE_LEFT)) {
            selection.clear();
            selectedDescriptor = hoveredDescriptor;
        }
    } else {
        hoveredBlock = level->FindBlockUnderMouse();
        if (Released(input, KEY_MOUSE_LEFT)) {
            selectedDescriptor = -1;
            if (!ctrlDown(input)) selection.clear();
            if (hoveredBlock) {
                if (!IsBlockSelected(hoveredBlock)) {
                    selection.push_back(hoveredBlock);
                } else {
                    // Reached only with Ctrl, since without it the selection has just been
                    // cleared. A Ctrl click on a selected block therefore does not deselect it but
                    // loads its flags and text into the widgets, ready to be edited for the whole
                    // selection.
                    for (int i = 0; i < FLAG_BOX_COUNT; ++i) flagBoxes[i]->checked = (hoveredBlock->flags >> i) & 1;
                    propertyBox->text = hoveredBlock->properties;
                }
            }
        }
    }

    if (selectedDescriptor >= 0) {
        if (Released(input, KEY_DELETE)) {
            descriptors->RemoveAt(selectedDescriptor);
            // Both are indices into the list that has just become shorter, so they would now name
            // another descriptor or none.
            selectedDescriptor = hoveredDescriptor = -1;
        } else if (Held(input, KEY_MOUSE_MIDDLE)) {
            hoveredBlock = nullptr;
            const Vector2 at = CursorWorld();
            // The middle button moves freely and the right button in the branch below moves on the
            // grid, as for blocks. The index is used unchecked, so whatever shortens the list has
            // to reset it.
            descriptors->descriptors[selectedDescriptor]->MoveTo(at.x, at.y);
        } else if (Held(input, KEY_MOUSE_RIGHT)) {
            hoveredBlock = nullptr;
            const Vector2 at = SnappedCursor();
            descriptors->descriptors[selectedDescriptor]->MoveTo(at.x, at.y);
        }
    }

    if (selection.empty()) {
        // Ends a group move whose blocks were deselected, so that a right button still held cannot
        // carry on with them.
        movedBlocks.clear();
        return;
    }
    const int wheel = input.mouseState.lZ;
    if (wheel != 0) {
        for (Block* block : selection) level->MoveBlockInOrder(block, wheel > 0);
        // Starts the countdown during which DrawSelection writes each selected block's place in
        // the order.
        orderLabelTimer = ORDER_LABEL_SECONDS;
    }
    if (Released(input, KEY_DELETE)) {
        for (Block* block : selection) level->RemoveBlock(block);
        // The blocks are gone, so every pointer to them has to go in this tick. With the selection
        // empty, KeepVertexSelectionValid also resets vertexBlock; an old address there could
        // match a block created later.
        selection.clear();
        movedBlocks.clear();
        hoveredBlock = nullptr;
        KeepVertexSelectionValid();
        return;
    }
    const float dx = static_cast<float>(input.mouseState.lX), dy = static_cast<float>(input.mouseState.lY);
    if (Held(input, KEY_MOUSE_MIDDLE)) {
        hoveredDescriptor = -1;
        for (Block* block : selection) {
            const Vector2 body = BodyPosition(block);
            // Body and pixel vertices move by the same amount, 10 pixels being 0.5 metres, so the
            // two copies of the outline stay together. The shape needs no change because its
            // vertices are relative to the body.
            block->body->SetXForm(phys::b2Vec2(body.x + dx * METRES_PER_PIXEL, body.y + dy * METRES_PER_PIXEL),
                                  block->body->GetAngle());
            for (int i = 0; i < block->vertexCount; ++i) {
                block->vertices[i].x += dx;
                block->vertices[i].y += dy;
            }
        }
    }
    if (Pressed(input, KEY_MOUSE_RIGHT)) {
        // Records where each body lies relative to the group's corner. A body at 5 metres is at
        // pixel 100; with the corner at 80 its offset is 20. The corner comes from vertices and
        // not from bodies, so it is the visible edge that meets the grid.
        ComputeSelectionBounds();
        moveOffsets.clear();
        movedBlocks = selection;
        for (const Block* block : selection) {
            const Vector2 body = BodyPosition(block);
            moveOffsets.push_back(
                {body.x * PIXELS_PER_METRE - groupCorner.x, body.y * PIXELS_PER_METRE - groupCorner.y});
        }
    } else if (Held(input, KEY_MOUSE_RIGHT) && !movedBlocks.empty()) {
        hoveredDescriptor = -1;
        // The corner gathers the movement unsnapped, and only the copy below is put on the grid.
        // Snapping the corner itself would lose movements too small to reach the next grid line,
        // and a slow drag would never get anywhere.
        groupCorner.x += dx;
        groupCorner.y += dy;
        Vector2 snapped = groupCorner;
        float step = 0;
        // One snap serves the whole group, so the blocks keep their distances even when they are
        // not on the grid themselves.
        if (ReadGridStep(gridBox->text, step)) snapped = {SnapToGrid(groupCorner.x, step), SnapToGrid(groupCorner.y, step)};
        // Only the blocks that were selected when the move began have an offset to keep.
        for (size_t i = 0; i < movedBlocks.size(); ++i) {
            Block* block = movedBlocks[i];
            // A Ctrl click can change the selection during a move, so each recorded block is
            // looked up again before it is used.
            if (!IsBlockSelected(block)) continue;
            const phys::b2Vec2 position((snapped.x + moveOffsets[i].x) * METRES_PER_PIXEL,
                                        (snapped.y + moveOffsets[i].y) * METRES_PER_PIXEL);
            // Positions are set from the recorded offsets, not added up, so errors do not build up
            // over a long drag. The pixel vertices have to be rebuilt after the body has moved.
            block->body->SetXForm(position, block->body->GetAngle());
            PixelsFromShape(block);
        }
    } else if (!Held(input, KEY_MOUSE_RIGHT)) {
        movedBlocks.clear();
    }
}

// Works with the cursor anywhere on the screen, as there is no test for the edit area. The fields
// changed here reach the renderer in Draw.
void MapEditorState::UpdateCameraMode() {
    InputSystem& input = *app.input;
    const float s = GetViewScale(*app.renderer);
    const float dx = static_cast<float>(input.mouseState.lX), dy = static_cast<float>(input.mouseState.lY);
    if (Held(input, KEY_MOUSE_LEFT)) {
        // The camera goes against the mouse, so the level follows the cursor. The view scale turns
        // mouse movement into world units at the current zoom.
        cameraX -= dx * s;
        cameraY -= dy * s;
    }
    if (Pressed(input, KEY_MOUSE_RIGHT)) {
        cameraDragX = input.cursorX;
        cameraDragY = input.cursorY;
    }
    if (Held(input, KEY_MOUSE_RIGHT)) {
        // Scrolls for as long as the button is held, at a speed set by the distance from where it
        // was pressed: 50 pixels to the right at a view scale of 1 adds 5 units per tick.
        cameraX += static_cast<float>(input.cursorX - cameraDragX) * s * 0.1f;
        cameraY += static_cast<float>(input.cursorY - cameraDragY) * s * 0.1f;
    }
    const int wheel = input.mouseState.lZ;
    if (wheel > 0 && viewWidth > MIN_VIEW_WIDTH) {
        // Width and height change by the same factor, which keeps their ratio. The factors 0.5 and
        // 2 undo each other exactly.
        viewWidth *= 0.5f;
        viewHeight *= 0.5f;
    } else if (wheel < 0) {
        viewWidth *= 2.0f;
        viewHeight *= 2.0f;
    }
}

// Works on the first selected block only. Without a selection a click chooses that block; from
// then on clicks pick its vertices, and another block has to be chosen in a different mode.
void MapEditorState::UpdateVertexMode() {
    if (!IsCursorInViewport()) return;
    InputSystem& input = *app.input;
    hoveredDescriptor = -1;
    if (selection.empty()) {
        hoveredBlock = level->FindBlockUnderMouse();
        if (Released(input, KEY_MOUSE_LEFT)) {
            selectedDescriptor = -1;
            selection.clear();
            if (hoveredBlock) selection.push_back(hoveredBlock);
            KeepVertexSelectionValid();
        }
        return;
    }
    Block* block = selection.front();
    phys::b2PolygonShape* shape = PolygonOf(block);
    if (!shape) return;
    // The picked vertex is frozen during a drag, because it is the one that snaps; passing over
    // another vertex would otherwise switch the reference.
    if (!vertexDragging) pickedVertex = PickVertex();
    if (Released(input, KEY_MOUSE_LEFT)) {
        // Without Ctrl a click on empty ground just clears the vertices, and a click on a vertex
        // leaves only that one. The order of selection is kept, and moveOffsets follows it.
        if (!ctrlDown(input)) selectedVertices.clear();
        if (pickedVertex != -1) selectedVertices.push_back(pickedVertex);
    }

    if (Released(input, KEY_DELETE) && selectedVertices.size() == 1 && block->vertexCount > MIN_BLOCK_VERTICES) {
        const int gone = selectedVertices.front();
        phys::b2Vec2 local[MAX_BLOCK_VERTICES];
        // Copies every vertex but the removed one in the same order: of five without number 2, the
        // old 0, 1, 3 and 4 become 0 to 3.
        int n = 0;
        for (int i = 0; i < shape->GetVertexCount(); ++i)
            if (i != gone) local[n++] = shape->GetVertices()[i];
        // What remains of a convex outline is convex: not checked again. Only an outline the
        // physics cannot hold at all is refused, so the two copies never part.
        if (shape->ResetVertices(local, n, false)) PixelsFromShape(block);
        block->ComputeTexCoords();
        // The vertices after the removed one have moved down by one, so the old number would now
        // point to its neighbour.
        selectedVertices.clear();
        if (pickedVertex >= block->vertexCount) pickedVertex = -1;
        vertexDragging = false;
    }

    // Enter adds a vertex between two selected neighbours. The limit is tested first because the
    // new outline needs one place more in the fixed array below.
    if (Released(input, KEY_ENTER) && CanInsertVertex() && block->vertexCount < MAX_BLOCK_VERTICES) {
        const int n = block->vertexCount;
        const int lo = std::min(selectedVertices[0], selectedVertices[1]);
        const int hi = std::max(selectedVertices[0], selectedVertices[1]);
        // The edge runs from a to a + 1; the pair of the last and the first vertex is the edge
        // from the last.
        const int a = (hi - lo == 1) ? lo : n - 1;
        const Vector2 p = block->vertices[selectedVertices[0]], q = block->vertices[selectedVertices[1]];
        const phys::b2Vec2 normal = shape->GetNormals()[a];
        // The new vertex is the middle of the edge pushed out by its normal, whose length of 1
        // metre is 20 pixels. Between (0, 0) and (40, 0) with normal (0, -1) it lands on (20,
        // -20). Left on the edge itself it would form no corner.
        const Vector2 added{(p.x + q.x) / 2 + normal.x * PIXELS_PER_METRE, (p.y + q.y) / 2 + normal.y * PIXELS_PER_METRE};
        phys::b2Vec2 local[MAX_BLOCK_VERTICES];
        int count = 0;
        // The vertex goes in right after the start of its edge, so the outline keeps its
        // direction. For the closing edge, a = n - 1, that means the end of the list.
        for (int i = 0; i < n; ++i) {
            local[count++] = shape->GetVertices()[i];
            if (i == a) local[count++] = LocalOf(block, added);
        }
        // The third argument asks for the check that removal leaves out, as an added corner can
        // make the outline concave. When it is refused, the shape and the pixel vertices both stay
        // as they were.
        if (shape->ResetVertices(local, count, true)) {
            PixelsFromShape(block);
            block->ComputeTexCoords();
        }
    }

    // A drag has to start on a vertex, but every selected vertex takes part in it, not just the
    // one under the cursor.
    if (!selectedVertices.empty() && pickedVertex != -1 &&
        (Pressed(input, KEY_MOUSE_MIDDLE) || Pressed(input, KEY_MOUSE_RIGHT))) {
        hoveredBlock = block;
        const Vector2 at = CursorWorld();
        moveOffsets.clear();
        // Offsets are measured from the cursor, so nothing jumps when the drag begins: a vertex at
        // 100 grabbed at 97 keeps an offset of 3.
        for (int v : selectedVertices) moveOffsets.push_back({block->vertices[v].x - at.x, block->vertices[v].y - at.y});
        vertexDragging = true;
    }
    // Comes before the move below, so the tick of the release no longer changes the outline.
    if (Released(input, KEY_MOUSE_MIDDLE) || Released(input, KEY_MOUSE_RIGHT)) vertexDragging = false;

    if (vertexDragging) {
        const bool snapped = Held(input, KEY_MOUSE_RIGHT);
        if (snapped || Held(input, KEY_MOUSE_MIDDLE)) {
            hoveredBlock = block;
            Vector2 point = CursorWorld();
            bool move = true;
            if (snapped) {
                // The vertex that started the drag lands on the grid; one without an offset (not
                // among the selected vertices) has nothing to snap by, and the drag waits.
                const int k = FindSelectedVertex(pickedVertex);
                float step = 0;
                if (k < 0 || static_cast<size_t>(k) >= moveOffsets.size()) {
                    move = false;
                } else if (ReadGridStep(gridBox->text, step)) {
                    const Vector2 reference{point.x + moveOffsets[k].x, point.y + moveOffsets[k].y};
                    // Taking the offset off again gives the cursor position that would put the
                    // reference vertex on the grid. With an offset of 3, a reference that snaps to
                    // 60 gives the point 57, and adding the offset brings the vertex to 60. The
                    // others move along without being snapped.
                    point = {SnapToGrid(reference.x, step) - moveOffsets[k].x,
                             SnapToGrid(reference.y, step) - moveOffsets[k].y};
                }
            }
            if (move) {
                phys::b2Vec2 local[MAX_BLOCK_VERTICES];
                const int n = shape->GetVertexCount();
                // Starts from the current outline so that unselected vertices are passed on
                // unchanged; the shape takes an outline only as a whole.
                for (int i = 0; i < n; ++i) local[i] = shape->GetVertices()[i];
                // Vertices selected after the drag began have no offset and stay still.
                const size_t moved = std::min(selectedVertices.size(), moveOffsets.size());
                for (size_t j = 0; j < moved; ++j) {
                    const int v = selectedVertices[j];
                    if (v < 0 || v >= n) continue;
                    local[v] = LocalOf(block, {point.x + moveOffsets[j].x, point.y + moveOffsets[j].y});
                }
                // A refused outline leaves the last accepted one standing. As positions come from
                // the cursor and not from the previous tick, the vertices catch up once the cursor
                // is back where the outline is valid.
                if (shape->ResetVertices(local, n, true)) PixelsFromShape(block);
            }
        }
        block->ComputeTexCoords();
    }
}

void MapEditorState::UpdateTexCoordMode() {
    InputSystem& input = *app.input;
    // Handled before the viewport test, because the button lies in the window that
    // IsCursorInViewport excludes. With several blocks or none selected, Apply does nothing.
    if (selection.size() == 1 && app.gui->HasEvent(GUI_EVENT_CLICKED, applyButton)) {
        Block* block = selection.front();
        block->uOffset = ParseLeadingFiniteFloat(posXBox->text);
        block->vOffset = ParseLeadingFiniteFloat(posYBox->text);
        block->scaleX = ParseLeadingFiniteFloat(scaleXBox->text);
        block->scaleY = ParseLeadingFiniteFloat(scaleYBox->text);
        block->rotation = ParseLeadingFiniteFloat(rotationBox->text);
        // The typed scales are relative, while the block keeps them in pixels. The conversion has
        // to come before the texture coordinates are computed from them, and only once for each
        // set of typed values.
        level->ScaleTextureToPixels(block);
        block->ComputeTexCoords();
    }
    hoveredBlock = level->FindBlockUnderMouse();
    if (IsCursorInViewport() && Released(input, KEY_MOUSE_LEFT)) {
        selectedDescriptor = -1;
        // Ctrl makes no difference in this mode: a click leaves at most one block selected, which
        // is what Apply requires.
        selection.clear();
        if (hoveredBlock) {
            selection.push_back(hoveredBlock);
            FillTexturePanel();
        }
    }
}

void MapEditorState::FillTexturePanel() {
    if (selection.empty()) return;
    Block* block = selection.front();
    posXBox->text = FormatFloat(block->uOffset);
    posYBox->text = FormatFloat(block->vOffset);
    // The block is switched to relative scales just long enough to read them and then switched
    // back. Leaving between the two calls would keep a relative scale where the rest of the editor
    // expects pixels.
    level->ScaleTextureToRelative(block);
    scaleXBox->text = FormatFloat(block->scaleX);
    scaleYBox->text = FormatFloat(block->scaleY);
    level->ScaleTextureToPixels(block);
    rotationBox->text = FormatFloat(block->rotation);
}

// The left button draws freely and the right one on the grid. Ctrl held at the release abandons
// the rectangle, and so does releasing outside the edit area, where this handler returns early.
void MapEditorState::UpdateBlockAddMode() {
    if (!IsCursorInViewport()) return;
    InputSystem& input = *app.input;
    if (Pressed(input, KEY_MOUSE_LEFT)) dragAnchor = CursorWorld();
    if (Released(input, KEY_MOUSE_LEFT) && !ctrlHeld(input)) {
        dragEnd = CursorWorld();
        AddRectangleBlock();
    }
    if (Pressed(input, KEY_MOUSE_RIGHT)) dragAnchor = SnappedCursor();
    if (Released(input, KEY_MOUSE_RIGHT) && !ctrlHeld(input)) {
        dragEnd = SnappedCursor();
        AddRectangleBlock();
    }
}

void MapEditorState::AddRectangleBlock() {
    if (std::hypot(dragEnd.x - dragAnchor.x, dragEnd.y - dragAnchor.y) < MIN_DRAG) return;
    if (textureButton->text == NO_TEXTURE) {
        statusLabel->text = "Choose a texture first";
        return;
    }
    // Sorting the corners makes the outline the same for every drag direction: from (100, 80) to
    // (40, 20) still gives (40, 20), (100, 20), (100, 80), (40, 80).
    const float x0 = std::min(dragAnchor.x, dragEnd.x), x1 = std::max(dragAnchor.x, dragEnd.x);
    const float y0 = std::min(dragAnchor.y, dragEnd.y), y1 = std::max(dragAnchor.y, dragEnd.y);
    BlockRecord record;
    record.texture = textureButton->text;
    record.vertexCount = 4;
    record.vertices[0] = {x0, y0};
    record.vertices[1] = {x1, y0};
    record.vertices[2] = {x1, y1};
    record.vertices[3] = {x0, y1};
    record.flags = BLOCK_SOLID;
    record.properties = "";
    // The level takes thin outlines as a file stores them; a new block has to be one the physics
    // accepts in full (no line, no sliver).
    Vector2 corners[4];
    phys::b2Vec2 outline[4];
    for (int i = 0; i < 4; ++i) corners[i] = {record.vertices[i].x, record.vertices[i].y};
    OutlineInMetres(corners, 4, outline);
    // The length test above does not cover this: a drag of 100 by 0 is long enough but encloses
    // nothing. The check comes first, so AddBlock is not called for an outline that fails it.
    if (phys::CheckPolygon(outline, 4) != phys::POLYGON_OK || !level->AddBlock(record))
        statusLabel->text = "Too thin for a block";
}

void MapEditorState::UpdateEntityAddMode() {
    if (!IsCursorInViewport()) return;
    InputSystem& input = *app.input;
    if (Pressed(input, KEY_MOUSE_LEFT)) dragAnchor = CursorWorld();
    // Kept current during the drag because DrawEntityAddMode draws from dragEnd, unlike the block
    // mode, which asks for the cursor while drawing.
    if (Held(input, KEY_MOUSE_LEFT)) dragEnd = CursorWorld();
    if (Released(input, KEY_MOUSE_LEFT) && !ctrlHeld(input)) {
        dragEnd = CursorWorld();
        AddEntityFromMenu();
    }
    if (Pressed(input, KEY_MOUSE_RIGHT)) dragAnchor = SnappedCursor();
    if (Held(input, KEY_MOUSE_RIGHT)) dragEnd = SnappedCursor();
    if (Released(input, KEY_MOUSE_RIGHT) && !ctrlHeld(input)) {
        dragEnd = SnappedCursor();
        AddEntityFromMenu();
    }
}

void MapEditorState::AddEntityFromMenu() {
    if (std::hypot(dragEnd.x - dragAnchor.x, dragEnd.y - dragAnchor.y) < MIN_DRAG) return;
    // PLACEMENT_ITEMS and PLACEMENT_TYPES are matched by index, so an entry has to be added to
    // both at the same place. The range check below turns a menu closed without a choice into no
    // entity.
    const std::vector<std::string> items(std::begin(PLACEMENT_ITEMS), std::end(PLACEMENT_ITEMS));
    const int chosen = ShowPopupMenu(app, items);
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) return;
    std::unique_ptr<EntityDescriptor> descriptor = MakeDescriptor(PLACEMENT_TYPES[chosen]);
    if (!descriptor) return;
    // Turns the drag into a centre and half sizes: (40, 20) to (100, 80) gives (70, 50) and (30,
    // 30). The absolute value is needed because the drag may run in any direction.
    const Vector2 centre{(dragAnchor.x + dragEnd.x) / 2, (dragAnchor.y + dragEnd.y) / 2};
    const Vector2 half{std::fabs(dragEnd.x - dragAnchor.x) / 2, std::fabs(dragEnd.y - dragAnchor.y) / 2};
    descriptor->FillFromPlacement(app, centre, half, 0);
    descriptors->Add(std::move(descriptor));
}

namespace {

void DrawBlockOutline(Renderer& renderer, const Block* block, uint32_t fill) {
    renderer.DrawPolygon(block->vertices, block->vertexCount, fill, BLOCK_OUTLINE);
}

void DrawSquare(Renderer& renderer, Vector2 p, uint32_t fill, uint32_t outline) {
    // Scaled with the view and equal to the reach of PickVertex; change both together.
    const float d = 5.0f * GetViewScale(renderer);
    const Vector2 square[4] = {{p.x - d, p.y - d}, {p.x + d, p.y - d}, {p.x + d, p.y + d}, {p.x - d, p.y + d}};
    renderer.DrawPolygon(square, 4, fill, outline);
}

void DrawRect(Renderer& renderer, Vector2 a, Vector2 b, uint32_t fill, uint32_t outline) {
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    renderer.DrawPolygon(corners, 4, fill, outline);
}

}  // namespace

void MapEditorState::DrawSelection() {
    Renderer& renderer = *app.renderer;
    // The hovered block is drawn here whether selected or not, and the loop skips it. Drawing its
    // translucent fill twice would make it look different from the other selected blocks.
    if (hoveredBlock) DrawBlockOutline(renderer, hoveredBlock, IsBlockSelected(hoveredBlock) ? SELECTED_FILL : HOVERED_FILL);
    RenderResource* font = renderer.GetDefaultFont();
    if (font && !font->created) renderer.CreateResource(font);
    for (const Block* block : selection) {
        if (block != hoveredBlock) DrawBlockOutline(renderer, block, SELECTED_FILL);
        if (orderLabelTimer > 0 && font && font->font) {
            const auto at = std::find_if(level->blocks.begin(), level->blocks.end(),
                                         [&](const auto& b) { return b.get() == block; });
            const Vector2 body = BodyPosition(block);
            // The label is the block's index in the level's list, found by address and counted
            // from 0, and it stands at the body's position, which moves with the block.
            font->font->DrawString(ORDER_LABEL_COLOUR, std::to_string(at - level->blocks.begin()),
                                   body.x * PIXELS_PER_METRE, body.y * PIXELS_PER_METRE);
        }
    }
    // The indices are compared with the current size before use, as they are plain numbers that do
    // not follow changes to the list.
    const int count = static_cast<int>(descriptors->descriptors.size());
    if (hoveredDescriptor >= 0 && hoveredDescriptor < count)
        DrawSquare(renderer, descriptors->GetPosition(hoveredDescriptor),
                   hoveredDescriptor == selectedDescriptor ? HOT_FILL_SAME : HOT_FILL_OTHER, HOT_OUTLINE);
    // When the selected entity is also the hovered one, the square above already shows it in its
    // own colour, and a second one would cover that.
    if (selectedDescriptor >= 0 && selectedDescriptor < count && selectedDescriptor != hoveredDescriptor)
        DrawSquare(renderer, descriptors->GetPosition(selectedDescriptor), CHOSEN_FILL, CHOSEN_OUTLINE);
}

void MapEditorState::DrawVertexMode() {
    DrawSelection();
    if (selection.empty()) return;
    Renderer& renderer = *app.renderer;
    const Block* block = selection.front();
    if (pickedVertex >= 0 && pickedVertex < block->vertexCount)
        DrawSquare(renderer, block->vertices[pickedVertex],
                   hoveredDescriptor == selectedDescriptor ? HOT_FILL_SAME : HOT_FILL_OTHER, HOT_OUTLINE);
    // The picked vertex already has its square. The range is tested because drawing can meet
    // numbers that the next KeepVertexSelectionValid has yet to remove.
    for (int v : selectedVertices)
        if (v != pickedVertex && v >= 0 && v < block->vertexCount)
            DrawSquare(renderer, block->vertices[v], CHOSEN_FILL, CHOSEN_OUTLINE);
}

void MapEditorState::DrawBlockAddMode() {
    const InputSystem& input = *app.input;
    Renderer& renderer = *app.renderer;
    // The rectangle ends at the same point the release would use, raw for the left button and
    // snapped for the right, so the preview matches the block to come.
    if (input.GetKeyState(KEY_MOUSE_LEFT) == KEY_HELD)
        DrawRect(renderer, dragAnchor, CursorWorld(), RECT_LEFT_FILL, RECT_OUTLINE);
    else if (input.GetKeyState(KEY_MOUSE_RIGHT) == KEY_HELD)
        DrawRect(renderer, dragAnchor, SnappedCursor(), RECT_RIGHT_FILL, RECT_OUTLINE);
}

void MapEditorState::DrawEntityAddMode() {
    const InputSystem& input = *app.input;
    // Draws only while a button is in the held state, by which time the handler has set both the
    // anchor and dragEnd. Outside the edit area dragEnd is not updated, so the rectangle stands
    // still there.
    if (input.GetKeyState(KEY_MOUSE_LEFT) != KEY_HELD && input.GetKeyState(KEY_MOUSE_RIGHT) != KEY_HELD) return;
    DrawRect(*app.renderer, dragAnchor, dragEnd, hoveredDescriptor == selectedDescriptor ? HOT_FILL_SAME : HOT_FILL_OTHER,
             HOT_OUTLINE);
}
