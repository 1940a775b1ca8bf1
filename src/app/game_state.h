#pragma once

class Application;

// Ids of the four screens of the program.
enum GameStateId {
    STATE_MAIN_MENU = 0,
    STATE_PLAY = 1,
    STATE_MAP_EDITOR = 2,
    STATE_ANIMATION_EDITOR = 3,
};

// One screen of the program. The main loop calls Update once per fixed tick (the tick's length is
// the application's tickDt), Draw under the world camera and DrawOverlay under the screen camera.
// A state leaves only through Application::RequestState.
class GameState {
public:
    explicit GameState(Application& app) : app(app) {}
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void DrawOverlay() = 0;

protected:
    Application& app;
};
