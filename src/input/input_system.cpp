/*
 * Turns device samples into per-code key states by keeping two snapshots, the current tick's and
 * the previous one's, and comparing them. Update refreshes the cursor, shifts the snapshots, reads
 * the device, lays the mouse over the keyboard codes and finally resolves a pending key capture.
 * Actions reach their state through the bindings map, where code 0 means unbound.
 */
#include "input/input_system.h"

#include "platform/sdl_input_device.h"

InputSystem::InputSystem(MainWindow* window) {
    // With a null window there is no device: updates return early and keyboard codes have no name.
    if (window) device_ = std::make_unique<SdlInputDevice>(*window);
}

InputSystem::InputSystem(std::unique_ptr<InputDevice> device) : device_(std::move(device)) {}

void InputSystem::UpdateCursor() {
    if (!device_ || !device_->IsForeground()) return;
    // The cursor on the virtual screen, truncated toward zero and not clamped; an empty client
    // area counts as one pixel.
    int x = 0, y = 0, width = 0, height = 0;
    device_->GetCursorPosition(x, y);
    device_->GetClientSize(width, height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // The division is done in double: for a client 1280 wide, x = 300 gives 0.5 * 300 = 150, where
    // integer division would give 0.
    cursorX = static_cast<int>(static_cast<double>(VIRTUAL_SCREEN_WIDTH) / width * x);
    cursorY = static_cast<int>(static_cast<double>(VIRTUAL_SCREEN_HEIGHT) / height * y);
}

void InputSystem::Update() {
    if (!device_ || !device_->IsForeground()) return;
    UpdateCursor();

    // Must come before the read, or both snapshots would be equal and no press or release would
    // ever show.
    previousKeys = keys;
    device_->ReadKeyboard(keys);
    device_->ReadMouse(mouseState);
    keys[0] = 0;  // no key has code 0: unbound actions always read up

    // The mouse overwrites whatever the keyboard put into its codes.
    keys[KEY_MOUSE_LEFT] = mouseState.buttons[0] & 0x80;
    keys[KEY_MOUSE_RIGHT] = mouseState.buttons[1] & 0x80;
    keys[KEY_MOUSE_MIDDLE] = mouseState.buttons[2] & 0x80;
    // A tick without wheel motion sets both wheel codes back to 0, so a single notch reads as
    // pressed and then released.
    keys[KEY_MOUSE_WHEEL_UP] = mouseState.lZ < 0 ? 1 : 0;
    keys[KEY_MOUSE_WHEEL_DOWN] = mouseState.lZ > 0 ? 1 : 0;

    // Capture runs once the table is complete, so mouse buttons and the wheel can be bound too.
    if (!capturing) return;
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        // A key already held when the capture starts does not count; it has to be pressed anew.
        if (GetKeyState(code) != KEY_PRESSED) continue;
        if (code != KEY_ESCAPE) {
            // Unbinding comes first: if the action already has this code, it is cleared here and
            // set again by the next line.
            UnbindKey(code);
            bindings[captureAction] = code;
        }
        capturing = false;
        return;
    }
}

KeyState InputSystem::GetKeyState(int code) const {
    if (code < 0 || code >= KEY_CODE_COUNT) return KEY_INVALID;
    const bool now = keys[code] != 0, before = previousKeys[code] != 0;
    if (now) return before ? KEY_HELD : KEY_PRESSED;
    return before ? KEY_RELEASED : KEY_UP;
}

KeyState InputSystem::GetActionState(const std::string& action) {
    // An existing binding is left alone; a new one gets code 0, which reads as up.
    auto [it, added] = bindings.try_emplace(action, 0);
    return GetKeyState(it->second);
}

bool InputSystem::AnyKeyPressed() const {
    for (int code = 0; code < KEY_CODE_COUNT; ++code)
        if (GetKeyState(code) == KEY_PRESSED) return true;
    return false;
}

void InputSystem::AddBinding(const std::string& action, const std::string& label, int code) {
    bindings[action] = code;
    labels[action] = label;
}

void InputSystem::UnbindKey(int code) {
    for (auto& [action, bound] : bindings) {
        if (bound == code) {
            bound = 0;
            return;
        }
    }
}

void InputSystem::StartKeyCapture(const std::string& action) {
    captureAction = action;
    capturing = true;
}

std::string InputSystem::GetKeyName(int code) const {
    switch (code) {
    case KEY_MOUSE_LEFT: return "Left mouse btn.";
    case KEY_MOUSE_RIGHT: return "Right mouse btn.";
    case KEY_MOUSE_MIDDLE: return "Middle mouse btn.";
    case KEY_MOUSE_WHEEL_UP: return "Mouse wheel up";
    case KEY_MOUSE_WHEEL_DOWN: return "Mouse wheel down";
    default: break;
    }
    std::string name;
    if (device_ && code > 0 && code < KEY_CODE_COUNT) name = device_->GetKeyName(code);
    return name.empty() ? "<unassigned>" : name;
}

void InputSystem::ResyncKeys() {
    if (device_) device_->Resync();
}
