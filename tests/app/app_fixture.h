#pragma once

// An Application over a scripted clock whose four states record what the loop does to them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "temp_data_dir.h"

class ScriptedClock : public Clock {
public:
    double Now() override { return now; }
    double now = 1000.0;
};

struct LoopLog {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
};

// A state that logs its construction, updates and destruction, and runs the test's hooks.
class RecordingState : public GameState {
public:
    RecordingState(Application& app, int id, LoopLog& log, std::function<void(Application&, int)>& onUpdate)
        : GameState(app), id_(id), log_(log), onUpdate_(onUpdate) {
        log_.Add("construct " + std::to_string(id));
    }
    ~RecordingState() override { log_.Add("destroy " + std::to_string(id_)); }
    void Update() override {
        log_.Add("update " + std::to_string(id_));
        if (onUpdate_) onUpdate_(app, id_);
    }
    void Draw() override { log_.Add("draw " + std::to_string(id_)); }
    void DrawOverlay() override { log_.Add("overlay " + std::to_string(id_)); }
    int id() const { return id_; }

private:
    int id_;
    LoopLog& log_;
    std::function<void(Application&, int)>& onUpdate_;
};

class AppFixture {
public:
    // `beforeStart` runs in the fresh data directory before the application is built (to write
    // the "config.cfg" it starts from).
    explicit AppFixture(const std::function<void()>& beforeStart = {}) {
        if (beforeStart) beforeStart();
        ApplicationOptions options;
        options.clock = &clock;
        options.stateFactory = [this](Application& app, int id) -> std::unique_ptr<GameState> {
            if (onConstruct) onConstruct(app, id);
            return std::make_unique<RecordingState>(app, id, log, onUpdate);
        };
        app = std::make_unique<Application>(std::move(options));
    }
    int CurrentId() const { return static_cast<RecordingState&>(*app->currentState).id(); }

    TempDataDir dir;
    ScriptedClock clock;
    LoopLog log;
    std::function<void(Application&, int)> onUpdate;
    std::function<void(Application&, int)> onConstruct;
    std::unique_ptr<Application> app;
};
