// The context menu at the top left, open while "action" is held: cancel, the weapons in reach and
// an enemy showing its back in front of the player; a short tap takes the first real item.
#include <algorithm>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "input/input_system.h"
#include "render/float_rect.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "render/text_layout.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"

namespace {

// Turns nearby weapons and enemies into a list of choices, and the chosen entry into a pending
// action. BuildActionMenu refills actionItems from scratch, HandleActionMenu moves menuSelection
// through that list and copies the picked item into action and its targets, and DrawActionMenu
// shows the same list. The list is either empty or starts with the cancel item, so index 1 is the
// first real one. menuSelection is -1 while the menu is closed.
constexpr uint32_t BOX_COLOUR = 0x8936B68F;
constexpr uint32_t SELECTED_COLOUR = 0x8972CAA3;
constexpr uint32_t TEXT_COLOUR = 0xFF20D78F;
constexpr int TEXT_FLAGS = TEXT_SINGLE_LINE | TEXT_CENTER_X | TEXT_CENTER_Y;

ActionItem Item(PlayerAction action, Entity* object, const char* label) {
    ActionItem item;
    item.action = action;
    item.targetObject = object;
    item.label = label;
    return item;
}

}  // namespace

void Player::BuildActionMenu() {
    actionItems.clear();
    if (action == ACTION_NONE)
        for (int i = 0; i < inventory->inReachCount; ++i) {
            auto* weapon = static_cast<Weapon*>(inventory->inReach[i]);
            actionItems.push_back(Item(ACTION_PICK_UP, weapon, weapon->kind.displayName));
        }
    // One enemy at a time: nobody else is offered while one is held.
    if (!controlLock && !holding) {
        Character* enemy = EnemyInFront();
        // Both looking the same way means the enemy has its back to the player, so a grab is
        // offered only from behind.
        if (enemy && enemy->health > 0.0f && enemy->model &&
            enemy->model->skeleton->body->FacingRight() == (facing != 0))
            actionItems.push_back(Item(ACTION_GRAB, enemy, "Grab"));
    }
    if (!actionItems.empty()) actionItems.insert(actionItems.begin(), Item(ACTION_NONE, nullptr, " - "));
}

void Player::HandleActionMenu() {
    if (action != ACTION_NONE || actionItems.empty()) return;
    InputSystem& input = *app.input;
    const int state = input.GetActionState("action");
    const int last = static_cast<int>(actionItems.size()) - 1;
    if (menuSelection == -1) {
        // Opening returns at once, so the movement keys count only from the next tick.
        if (state == KEY_PRESSED) menuSelection = std::min(1, last);
        return;
    }
    if (state == KEY_HELD) {
        if (input.GetActionState("move_up") == KEY_PRESSED) --menuSelection;
        if (input.GetActionState("move_down") == KEY_PRESSED) ++menuSelection;
        menuSelection = std::clamp(menuSelection, 0, last);
    } else if (state == KEY_RELEASED) {
        // Clamped again because the list can have shrunk since the last key: with selection 3 and
        // last now 1, item 1 is taken. The cancel item carries ACTION_NONE and so leaves the
        // player idle.
        const ActionItem& item = actionItems[std::clamp(menuSelection, 0, last)];
        if (item.targetShape) actionTargetShape = item.targetShape;
        if (item.targetObject) actionObject = item.targetObject;
        actionTarget = item.target;
        action = item.action;
        menuSelection = -1;
    }
}

void Player::DrawActionMenu() {
    if (actionItems.empty()) return;
    Renderer& renderer = *app.renderer;
    Font* font = renderer.UsableDefaultFont();
    const int last = static_cast<int>(actionItems.size()) - 1;
    const bool open = menuSelection != -1;
    // While closed, the header shows item 1, the one a tap would take.
    const int shown = open ? std::clamp(menuSelection, 0, last) : std::min(1, last);
    renderer.DrawFilledRect(60, 10, 120, 20, BOX_COLOUR);
    // FloatRect takes left, right, top, bottom here, which matches the box above: x 60 to 180, y
    // 10 to 30.
    if (font) font->DrawTextInRect(actionItems[shown].label, TEXT_COLOUR, TEXT_FLAGS, FloatRect{60, 180, 10, 30});
    if (!open) return;
    for (int i = 0; i <= last; ++i) {
        const float y = 30.0f + 20.0f * i;
        renderer.DrawFilledRect(60, y, 120, 20, i == shown ? SELECTED_COLOUR : BOX_COLOUR);
        if (font) font->DrawTextInRect(actionItems[i].label, TEXT_COLOUR, TEXT_FLAGS, FloatRect{60, 180, y, y + 20});
    }
}
