#pragma once

#include "gui/widget.h"

struct RenderResource;

// A one-line text entry. While focused it takes letters, digits, the printable punctuation of
// codes 33..126 and the space, and backspace (8) removes the last character; each change raises
// GUI_EVENT_TEXT_CHANGED. A character is accepted only while the text is shorter than
// `maxLength`, so the text never holds more than `maxLength` characters: a box whose text is
// saved into a file with a limit (the map editor's property box) sets `maxLength` to that limit.
class GuiEditBox : public Widget {
public:
    GuiEditBox(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiEditBox() override;

    void Layout() override;
    void Render() override;
    void HandleInput(int kind, int code) override;

    int maxLength = 20;
    RenderResource* skinNormal = nullptr;
    RenderResource* skinFocused = nullptr;
};
