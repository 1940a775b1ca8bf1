#pragma once

#include <functional>
#include <string>

#include "platform/rect.h"
#include "platform/window_messages.h"

struct SDL_Window;
union SDL_Event;

// The game's only top-level window. Every pump empties `messages` and refills it, in arrival
// order, with the window messages of that pump; the main loop, the renderer and the GUI read the
// same records during the frame. The client area is one pixel wider and taller than the back
// buffer, as the application asks for the rectangle (-1, -1)..(Width, Height).
//
// How it differs from SDL underneath, and why:
// - The messages are SDL's events of one pump, each translated into the game's window messages
//   with the time of the pump and the pointer's position on the screen; SDL sends nothing at
//   creation, so Create records WM_CREATE itself.
// - Full screen is a borderless window covering the desktop with the picture scaled to fit, its
//   shape kept and bars around it; the display mode never changes, so nothing has to be restored
//   after a crash. The window is made at the display's size and place, so it covers the display
//   also where no window manager acts on the full-screen request.
// - The client area the game sees is the part of the window that shows the picture: all of it in
//   a window, the picture between the bars in full screen. The cursor maps onto the picture.
// - SDL's pointer is hidden (the renderer draws the game's cursor), and confining uses SDL's
//   window grab, which holds the pointer in the client area: the rectangle argument is that area.
class MainWindow {
public:
    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window hidden, titled "Renderer starting", with an OpenGL-capable surface.
    // Returns false when the video system or the window cannot be had.
    bool Create(const IntRect& clientRect, bool fullscreen);
    bool IsCreated() const { return window_ != nullptr; }
    void Show();

    void SetTitle(const std::string& title);
    std::string GetTitle() const;

    // Empties `messages`, then records every pending event of this window as messages.
    void PumpMessages();

    // The client area in screen coordinates.
    IntRect GetClientRectOnScreen() const;
    // The client area in the window's own coordinates.
    IntRect GetPictureRect() const;
    // The size of the picture shown (the graphics device's back buffer); full screen keeps its shape.
    void SetPictureSize(int width, int height);
    bool IsFullscreen() const { return fullscreen_; }
    void ConfineCursor(const IntRect& screenRect);
    void ReleaseCursor();
    bool IsCursorConfined() const { return cursorConfined_; }
    // The window has the keyboard focus (foreground, active and focus window at once).
    bool IsForeground() const;
    // Posts a quit to the window itself: it is recorded by the next pump, not lost to its clearing.
    void PostQuit();

    // Platform-internal: the SDL window, and observers that see every raw event the pump takes
    // (the keyboard and mouse devices keep their state from them).
    SDL_Window* GetSdlWindow() const { return window_; }
    using EventObserver = std::function<void(const SDL_Event&)>;
    int AddEventObserver(EventObserver observer);
    void RemoveEventObserver(int id);

    WindowMessageList messages;

private:
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool cursorConfined_ = false;
    bool fullscreen_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    std::vector<std::pair<int, EventObserver>> observers_;
    int nextObserverId_ = 1;
};
