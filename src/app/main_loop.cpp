// The main loop: a fixed tick of 1/120 s under a frame delta capped at 1/60 s.

#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "audio/sound_system.h"
#include "gui/gui_manager.h"
#include "input/input_system.h"
#include "physics/physics_world.h"
#include "platform/main_window.h"
#include "render/renderer.h"

namespace {

constexpr double TICK_SECONDS = 1.0 / 120.0;
// The cap lets a frame add at most two ticks' worth of time, so after a stall the game falls
// behind the real clock instead of running a burst of ticks to catch up.
constexpr double MAX_FRAME_SECONDS = 1.0 / 60.0;

}  // namespace

// A true result from BeginRun or RunFrame ends the run, and EndRun follows in either case.
void Application::Run() {
    if (!BeginRun()) {
        while (!RunFrame()) {
        }
    }
    EndRun();
}

bool Application::BeginRun() {
    timing.lastFrameTime = GetTime();
    tickAccumulator = 0;
    tickDt = 0;
    updateTime = 0;
    drawTime = 0;
    framesCounted = 0;
    Observe(LOOP_PUMP);
    window->PumpMessages();
    return HandleWindowMessages();
}

void Application::EndRun() { currentState.reset(); }

bool Application::RunFrame() {
    Observe(LOOP_STREAMS);
    sound->UpdateStreams();

    Observe(LOOP_BEGIN_FRAME);
    // On any other result no tick, drawing or state switch happens, but messages are still pumped.
    // lastFrameTime then stays put, so the next drawn frame sees the whole gap as its raw delta.
    if (renderer->BeginFrame() == 1) {
        const double now = GetTime();
        const double rawDelta = now - timing.lastFrameTime;
        timing.lastFrameTime = now;
        // The tick loop below leaves this under zero, at -1/120 or above. From 0, a 1/60 s frame
        // runs three ticks and leaves -1/120; the next such frame runs two.
        tickAccumulator += rawDelta < MAX_FRAME_SECONDS ? rawDelta : MAX_FRAME_SECONDS;

        Observe(LOOP_GUI_UPDATE);
        input->UpdateCursor();
        gui->Update();

        // An accumulator of exactly 0 (the first frame) still runs a tick.
        while (tickAccumulator + TICK_SECONDS >= TICK_SECONDS) RunTick();

        const double drawStart = GetTime();
        Observe(LOOP_DRAW);
        renderer->SetCameraMode(CAMERA_WORLD);
        currentState->Draw();
        Observe(LOOP_DRAW_OVERLAY);
        renderer->SetCameraMode(CAMERA_SCREEN);
        currentState->DrawOverlay();
        drawTime = GetTime() - drawStart;

        Observe(LOOP_CLEAR_CONTACTS);
        physics->ClearContacts();

        Observe(LOOP_GUI_RENDER);
        renderer->SetCameraMode(CAMERA_SCREEN);
        gui->Render();

        Observe(LOOP_STATISTICS);
        char line[128];
        std::snprintf(line, sizeof line, "FPS: %d - OFMTime: %f - OFDTime: %f", fps, updateTime, drawTime);
        statisticsText = line;
        renderer->DrawStatisticsLine(statisticsText);

        while (stateChangePending) {
            Observe(LOOP_STATE_SWITCH);
            // Cleared before the call, so a request raised inside ChangeState survives and is
            // served by the next pass.
            stateChangePending = false;
            ChangeState(pendingStateId);
        }

        Observe(LOOP_END_FRAME);
        renderer->EndFrame();
        ++framesCounted;
        // The uncapped delta is used here, so the frame rate follows real time even when the ticks
        // do not.
        fpsTimer += static_cast<float>(rawDelta);
        if (fpsTimer > 1.0f) {
            fpsTimer = std::fmod(fpsTimer, 1.0f);
            fps = framesCounted;
            framesCounted = 0;
        }
    }

    Observe(LOOP_PUMP);
    window->PumpMessages();
    return HandleWindowMessages();
}

void Application::RunTick() {
    Observe(LOOP_TICK);
    // Time scaling changes the length of a tick, not the number of ticks: at 0.5 each one advances
    // the game by 1/240 s.
    tickDt = timeScale * TICK_SECONDS;
    if (gameClockRunning) gameClock += tickDt;
    input->Update();

    const double updateStart = GetTime();
    if (hintWindow->visible) {
        // The shown hint freezes the state; after its delay (real ticks, not slowed) the first
        // freshly pressed key or button hides it.
        if (hintDelay > 0) {
            hintDelay -= static_cast<float>(TICK_SECONDS);
        } else if (input->AnyKeyPressed()) {
            hintWindow->visible = false;
        }
    } else {
        currentState->Update();
    }
    updateTime = GetTime() - updateStart;

    // This runs after each tick but gui->Update only once per frame, so later ticks of a frame do
    // not handle the same events again.
    gui->ClearEvents();
    tickAccumulator -= TICK_SECONDS;
}
