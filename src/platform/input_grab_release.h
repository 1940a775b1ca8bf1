#pragma once

struct SDL_Window;

// While alive, no window holds the pointer or the keyboard: a message box or dialog shown over a
// game that confines the pointer to its window could otherwise be neither clicked nor reached by
// the keyboard. The grabs come back when it ends (when the game goes on after the box).
class InputGrabRelease {
public:
    InputGrabRelease();
    ~InputGrabRelease();
    InputGrabRelease(const InputGrabRelease&) = delete;
    InputGrabRelease& operator=(const InputGrabRelease&) = delete;

private:
    SDL_Window* window_ = nullptr;
    bool mouse_ = false;
    bool keyboard_ = false;
};
