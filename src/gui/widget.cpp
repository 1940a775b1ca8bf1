/*
 * Holds the behaviour widgets share: layout, drawing, input, focus and deletion all walk from a
 * parent down to its children. Each child is laid out just before it is drawn, so it is clipped
 * against a parent rectangle already updated in the same pass.
 */
#include "gui/widget.h"

#include <algorithm>

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"
#include "input/input_system.h"

void Widget::Render() {
    if (!visible) return;
    RenderChildren();
}

void Widget::HandleInput(int kind, int code) {
    if (!visible) return;
    ForwardInput(kind, code);
}

void Widget::UpdateLayout() {
    if (parent) {
        // Adds only the parent's movement since the last layout: if the parent went from 100 to
        // 130, a child at 40 moves to 70, and the next layout adds 0.
        x += parent->x - lastParentX;
        y += parent->y - lastParentY;
        lastParentX = parent->x;
        lastParentY = parent->y;
    }
    rect = IntRect{x, y, x + w, y + h};
    // Layout sees the unclipped rect; clipping earlier would make the client area depend on how
    // much of the widget shows.
    Layout();
    ClipToParent(rect);
    ClipToParent(clientRect);
}

void Widget::ClipToParent(IntRect& r) const {
    if (!parent) return;
    const IntRect& p = parent->clientRect;
    r.left = std::max(r.left, p.left);
    r.right = std::min(r.right, p.right);
    r.top = std::max(r.top, p.top);
    r.bottom = std::min(r.bottom, p.bottom);
    // A rectangle wholly outside the parent becomes empty instead of inverted: 300..350 against a
    // parent ending at 200 gives 300..300.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
}

void Widget::RenderChildren() {
    GuiCanvas& canvas = Canvas();
    for (auto& child : children) {
        child->UpdateLayout();
        // Set again for each child, because the previous pass ended with the scissor disabled.
        canvas.SetScissorRect(clientRect);
        child->Render();
        canvas.DisableScissor();
    }
}

void Widget::ForwardInput(int kind, int code) {
    for (auto& child : children) child->HandleInput(kind, code);
}

void Widget::ClearFocus() {
    focused = false;
    for (auto& child : children) child->ClearFocus();
}

void Widget::DeleteChildrenOwnedBy(const void* ownerToDelete) {
    for (auto it = children.begin(); it != children.end();) {
        if ((*it)->owner == ownerToDelete) {
            (*it)->DeleteChildrenOwnedBy(ownerToDelete);
            // The manager must drop its references before erase destroys the widget.
            gui->ForgetWidget(it->get());
            it = children.erase(it);
        } else {
            ++it;
        }
    }
}

GuiCanvas& Widget::Canvas() const { return gui->Canvas(); }

int Widget::MouseX() const { return input->cursorX; }
int Widget::MouseY() const { return input->cursorY; }

bool Widget::MouseInside() const {
    const int mx = MouseX(), my = MouseY();
    return x <= mx && mx <= x + w && y <= my && my <= y + h;
}

bool Widget::TopmostAtMouse() const { return gui->IsTopmostAt(this, MouseX(), MouseY()); }
