#include "platform/main_window.h"

#include <SDL.h>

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
    // Full screen covers the desktop and stretches the picture; the display mode never changes.
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    int width = clientRect.right - clientRect.left;
    int height = clientRect.bottom - clientRect.top;
    window_ = SDL_CreateWindow("Renderer starting", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width > 0 ? width : 1, height > 0 ? height : 1, flags);
    if (!window_) return false;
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
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return IntRect{x, y, x + w, y + h};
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
