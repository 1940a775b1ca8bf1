#include "input/input_system.h"

InputSystem::InputSystem(MainWindow* window) : window_(window) {}

void InputSystem::Update() {
    previousKeys = keys;
    keys.fill(0);
    if (source_) source_(keys);
}

int InputSystem::GetKeyState(int code) const {
    if (code < 0 || code >= KEY_CODE_COUNT) return KEY_INVALID;
    bool now = keys[code] != 0, before = previousKeys[code] != 0;
    if (now) return before ? KEY_HELD : KEY_PRESSED;
    return before ? KEY_RELEASED : KEY_UP;
}
