/*
 * Maps one SDL event to zero or more message records appended to the caller's list, keeping no
 * state between calls. One switch picks the message, and every branch that records something first
 * drops events stamped with another window's id, except SDL_QUIT, which belongs to no window.
 * Characters arrive by two routes that both end as WM_CHAR: text input gives the typed text, and
 * key presses give the few control codes of CharacterOfKey.
 */
#include "platform/sdl_event_translation.h"

#include "platform/message_text.h"

namespace {

WindowMessage Record(uint32_t id, uintptr_t wParam, intptr_t lParam, uint32_t time, int x, int y) {
    return WindowMessage{id, wParam, lParam, time, x, y};
}

// Keys whose presses the game receives as characters (text input does not produce them).
int CharacterOfKey(SDL_Keycode key) {
    // The results are ASCII control codes, and -1 means the key sends no character. A printable
    // key added here would arrive twice, once from its press and once from SDL_TEXTINPUT.
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return -1;
    }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event, uint32_t windowId, uint32_t time, int cursorX, int cursorY,
                       WindowMessageList& out) {
    auto push = [&](uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0) {
        out.push_back(Record(id, wParam, lParam, time, cursorX, cursorY));
    };
    switch (event.type) {
    case SDL_QUIT:
        push(WM_QUIT);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != windowId) return;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: push(WM_SETFOCUS); return;
        case SDL_WINDOWEVENT_FOCUS_LOST: push(WM_KILLFOCUS); return;
        // These three records carry only the kind and leave lParam at 0; the dimensions travel in
        // the SIZE_CHANGED record.
        case SDL_WINDOWEVENT_MINIMIZED: push(WM_SIZE, SIZE_MINIMIZED); return;
        case SDL_WINDOWEVENT_MAXIMIZED: push(WM_SIZE, SIZE_MAXIMIZED); return;
        case SDL_WINDOWEVENT_RESTORED: push(WM_SIZE, SIZE_RESTORED); return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Width goes in the low 16 bits and height in the high 16: 640 x 480 becomes
            // 0x01E00280.
            push(WM_SIZE, SIZE_RESTORED, MakeMousePosition(event.window.data1, event.window.data2));
            return;
        case SDL_WINDOWEVENT_MOVED:
            push(WM_MOVE, 0, MakeMousePosition(event.window.data1, event.window.data2));
            return;
        case SDL_WINDOWEVENT_CLOSE: push(WM_CLOSE); return;
        default: return;
        }
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != windowId) return;
        push(WM_MOUSEMOVE, 0, MakeMousePosition(event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != windowId || event.button.button != SDL_BUTTON_LEFT) return;
        push(event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0,
             MakeMousePosition(event.button.x, event.button.y));
        return;
    case SDL_TEXTINPUT: {
        if (event.text.windowID != windowId) return;
        std::vector<unsigned char> characters;
        AppendLatin1Characters(event.text.text, characters);
        // One text event can hold several characters, so each gets its own record, in typing
        // order.
        for (unsigned char c : characters) push(WM_CHAR, c);
        return;
    }
    case SDL_KEYDOWN: {
        if (event.key.windowID != windowId) return;
        int c = CharacterOfKey(event.key.keysym.sym);
        // Key repeats are not filtered, so a held Backspace gives one WM_CHAR per repeat.
        if (c >= 0) push(WM_CHAR, static_cast<uintptr_t>(c));
        return;
    }
    default: return;
    }
}
