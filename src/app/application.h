#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/clock.h"
#include "platform/frame_timer.h"

class ConfigFile;
class GuiManager;
class GuiPanel;
class ImagePrefetch;
class InputSystem;
class MainWindow;
class PhysicsWorld;
class Renderer;
class SoundDevice;
class SoundSystem;

enum VariableTag {
    VARIABLE_COLOR = 1,  // the address holds a 32-bit ARGB colour
};

// An entry of the variable registry: a live variable published by its owner under a name.
struct VariableRef {
    void* address = nullptr;
    int typeTag = 0;
};

// Makes the state of an id; the program's own factory knows the four screens, tests use theirs.
using StateFactory = std::function<std::unique_ptr<GameState>(Application&, int id)>;

// The points of a frame, in order, reported to a loop observer (a test seam; empty in the game).
enum LoopStep {
    LOOP_STREAMS,
    LOOP_BEGIN_FRAME,
    LOOP_GUI_UPDATE,
    LOOP_TICK,
    LOOP_DRAW,
    LOOP_DRAW_OVERLAY,
    LOOP_CLEAR_CONTACTS,
    LOOP_GUI_RENDER,
    LOOP_STATISTICS,
    LOOP_STATE_SWITCH,
    LOOP_END_FRAME,
    LOOP_PUMP,
};

struct ApplicationOptions {
    StateFactory stateFactory;
    Clock* clock = nullptr;  // none: the monotonic clock
    // The sound output (tests play into memory); none: the default output.
    std::function<std::unique_ptr<SoundDevice>()> soundDevice;
    // Picture files of the first screen, decoded on a second thread while the window and the
    // renderer start.
    std::vector<std::string> firstScreenImages;
};

// The root of the program and the context every state and entity receives: it owns the window
// and the subsystems, the settings map, the variable registry, the clocks, the hint window and the
// current game state, and runs the main loop.
class Application {
    // First, so the frame timer below can read it from construction on.
    MonotonicClock monotonicClock_;

public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The main loop: runs frames until the window is closed or a quit arrives, then destroys the
    // current state.
    void Run();
    // The same loop in pieces, for tests: BeginRun before the first frame (true: quit at once),
    // RunFrame for one frame (true: quit), EndRun after the last.
    bool BeginRun();
    bool RunFrame();
    void EndRun();

    double GetTime() const { return timing.GetTime(); }
    void BeginLoadTimer() { timing.BeginLoadTimer(); }
    void ExcludeLoadTime() { timing.ExcludeLoadTime(); }
    // Game time since the current frame began.
    double ScaledTimeSinceFrameStart() const { return (GetTime() - timing.lastFrameTime) * timeScale; }

    void RequestState(int id) {
        stateChangePending = true;
        pendingStateId = id;
    }
    void CreateState(int id);
    void ChangeState(int id);

    std::optional<VariableRef> FindVariable(const std::string& name) const;
    void PublishVariable(const std::string& name, void* address, int typeTag);
    // Removes the entry when it still points at `address` (a publisher going away).
    void UnpublishVariable(const std::string& name, const void* address);

    void ShowHint(const std::string& text);

    // The fifteen actions with their labels and built-in keys; then the keys stored in
    // "config.cfg" over them; and every setting written back to the file.
    void SetDefaultBindings();
    void LoadBindings();
    void SaveConfig();
    // The same over a settings file already read (start-up reads and writes it once).
    void LoadBindings(const ConfigFile& config);
    void SaveConfig(ConfigFile& config);
    // Scans the messages of the last pump; true when the loop must end.
    bool HandleWindowMessages();

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<GuiManager> gui;
    std::unique_ptr<GameState> currentState;
    std::map<std::string, std::string> settings;

    // The frame-time base: loadStartTime and lastFrameTime of the load-timer bracket.
    FrameTimer timing;
    double timeScale = 1.0;
    double tickDt = 0.0;
    double gameClock = 0.0;
    int fps = 0;
    float fpsTimer = 0.0f;
    bool gameClockRunning = true;
    GuiPanel* hintWindow = nullptr;
    float hintDelay = 0.0f;
    bool stateChangePending = false;
    int pendingStateId = 0;
    std::map<std::string, VariableRef> variables;

    // Values of the running loop, readable by tests and the statistics line.
    double tickAccumulator = 0.0;
    double updateTime = 0.0;
    double drawTime = 0.0;
    int framesCounted = 0;
    std::string statisticsText;

    std::function<void(LoopStep)> loopObserver;

private:
    void Observe(LoopStep step) {
        if (loopObserver) loopObserver(step);
    }
    void RunTick();

    StateFactory stateFactory_;
    std::unique_ptr<ImagePrefetch> imagePrefetch_;
};

// The shared-settings form of an object's address (the "EntityManager" setting): decimal text,
// wide enough for 64-bit addresses.
std::string PointerToText(const void* pointer);
void* TextToPointer(const std::string& text);

// Shows "CRITICAL GAME ERROR" over the game window and ends the process with -4012.
[[noreturn]] void ShowFatalError(const Application& app, const std::string& text);
