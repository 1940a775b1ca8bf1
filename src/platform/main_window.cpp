#include "platform/main_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/picture_area.h"
#include "platform/sdl_event_translation.h"

MainWindow::~MainWindow() {
    if (window_) {
        SDL_SetWindowGrab(window_, SDL_FALSE);
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool MainWindow::Create(const IntRect& clientRect, bool fullscreen) {
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    videoStarted_ = true;

    // The renderer draws into its own RGBA back buffer and only blits to the window, so the
    // window surface needs neither alpha nor depth.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    const int width = std::max(clientRect.right - clientRect.left, 1);
    const int height = std::max(clientRect.bottom - clientRect.top, 1);
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED, outerWidth = width, outerHeight = height;
    SDL_Rect display{};
    if (fullscreen) {
        // Full screen covers the desktop; the display mode never changes. SDL takes the window
        // as covering the display at once, but the X window itself only grows when a window
        // manager acts on the request: made at the display's place and size, it covers the
        // display either way, and what SDL reports is what is on the screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
            x = display.x;
            y = display.y;
            outerWidth = display.w;
            outerHeight = display.h;
        }
    }
    window_ = SDL_CreateWindow("Renderer starting", x, y, outerWidth, outerHeight, flags);
    if (!window_) return false;
    fullscreen_ = fullscreen;
    pictureWidth_ = width;
    pictureHeight_ = height;
    SDL_ShowCursor(SDL_DISABLE);  // the renderer draws its own cursor
    SDL_StartTextInput();
    messages.push_back(WindowMessage{WM_CREATE, 0, 0, SDL_GetTicks(), 0, 0});
    return true;
}

void MainWindow::Show() {
    if (window_) SDL_ShowWindow(window_);
}

void MainWindow::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

std::string MainWindow::GetTitle() const { return window_ ? SDL_GetWindowTitle(window_) : ""; }

void MainWindow::PumpMessages() {
    messages.clear();
    if (!window_) return;
    const Uint32 id = SDL_GetWindowID(window_);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        for (auto& [observerId, observer] : observers_) observer(event);
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        TranslateSdlEvent(event, id, SDL_GetTicks(), x, y, messages);
    }
}

IntRect MainWindow::GetClientRectOnScreen() const {
    if (!window_) return {};
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const IntRect picture = GetPictureRect();
    return IntRect{x + picture.left, y + picture.top, x + picture.right, y + picture.bottom};
}

IntRect MainWindow::GetPictureRect() const {
    if (!window_) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!fullscreen_) return IntRect{0, 0, w, h};
    return FitPictureInArea(w, h, pictureWidth_, pictureHeight_);
}

void MainWindow::SetPictureSize(int width, int height) {
    pictureWidth_ = width;
    pictureHeight_ = height;
}

void MainWindow::ConfineCursor(const IntRect&) {
    // SDL confines the pointer to the window's client area, which is the rectangle asked for.
    if (window_) SDL_SetWindowGrab(window_, SDL_TRUE);
    cursorConfined_ = true;
}

void MainWindow::ReleaseCursor() {
    if (window_) SDL_SetWindowGrab(window_, SDL_FALSE);
    cursorConfined_ = false;
}

bool MainWindow::IsForeground() const {
    return window_ && SDL_GetKeyboardFocus() == window_;
}

void MainWindow::PostQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int MainWindow::AddEventObserver(EventObserver observer) {
    observers_.emplace_back(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void MainWindow::RemoveEventObserver(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}
