#include "app/application.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <future>

#include "app/config_file.h"
#include "audio/sound_system.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "gui/hint_window.h"
#include "input/input_system.h"
#include "physics/physics_world.h"
#include "platform/al_sound_device.h"
#include "platform/fatal_error.h"
#include "platform/image_loader.h"
#include "platform/image_prefetch.h"
#include "platform/main_window.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"
#include "platform/video_session.h"
#include "render/renderer.h"

Application::Application(ApplicationOptions options)
    : timing(options.clock ? *options.clock : monotonicClock_), stateFactory_(std::move(options.stateFactory)) {
    // The subsystems are made in the order they need each other (the window before the renderer,
    // the window before input and sound, everything before the first screen); the window title
    // says which one is starting, so a start-up that hangs shows where.
    //
    // The settings file is "config.cfg" in the current directory, read once here for the display
    // settings, the bindings and the volumes.
    ConfigFile configFile;
    // The display settings. A negative size is no size at all (not four billion pixels), and no
    // graphics device makes a back buffer wider or taller than 16384 pixels.
    const int width = std::clamp(configFile.ReadInt("Renderer", "Width", "640"), 0, 16384);
    const int height = std::clamp(configFile.ReadInt("Renderer", "Height", "480"), 0, 16384);
    const int refreshRate = std::max(0, configFile.ReadInt("Renderer", "RefreshRate", "60"));
    const bool fullscreen = configFile.ReadInt("Renderer", "Fullscreen", "1") != 0;
    const bool use32Bit = configFile.ReadInt("Renderer", "Use32Bit", "1") != 0;
    const bool vsync = configFile.ReadInt("Renderer", "VSync", "0") != 0;

    // SDL's video start may run a helper process (the session bus's autolaunch where there is no
    // session bus): started before the threads below, the child cannot inherit a lock one of them
    // holds and wait for it forever, with the program waiting on the child (a start that hung
    // without a window). Held until the window holds its own.
    const VideoSession video;

    // Opening the sound output can take a while (the sound servers are asked in turn); it runs on
    // a thread of its own while the window and the renderer start. Tests' outputs open in place.
    std::future<std::unique_ptr<SoundDevice>> defaultSoundDevice;
    if (!options.soundDevice) {
        defaultSoundDevice =
            std::async(std::launch::async, [] { return std::unique_ptr<SoundDevice>(AlSoundDevice::OpenDefault()); });
    }

    // The first screen's pictures, and the hint window's made before it, decode on a thread of
    // their own meanwhile.
    if (!options.firstScreenImages.empty()) {
        options.firstScreenImages.insert(options.firstScreenImages.begin(), HINT_WINDOW_IMAGE);
        imagePrefetch_ = std::make_unique<ImagePrefetch>(std::move(options.firstScreenImages), COLOR_KEY_MAGENTA);
    }

    // The window, one pixel wider and taller than the back buffer.
    window = std::make_unique<MainWindow>();
    if (!window->Create(IntRect{-1, -1, width, height}, fullscreen)) {
        ShowErrorAndExit(nullptr, "CreateDevice failed", "Direct3D Renderer Error", -3);
    }
    window->Show();

    // The renderer.
    RendererConfig config;
    config.window = window.get();
    config.imagePrefetch = imagePrefetch_.get();
    config.width = static_cast<uint32_t>(width);
    config.height = static_cast<uint32_t>(height);
    config.refreshRate = static_cast<uint32_t>(refreshRate);
    config.flags = (fullscreen ? RENDERER_FULLSCREEN : 0u) | (use32Bit ? RENDERER_32BIT : 0u) |
                   (vsync ? RENDERER_VSYNC : 0u);
    renderer = std::make_unique<Renderer>(timing, config);
    window->SetTitle("Input starting");

    // Input and the key bindings.
    input = std::make_unique<InputSystem>(window.get());
    SetDefaultBindings();
    LoadBindings(configFile);
    window->SetTitle("Sound system starting");

    // Sound and the four volumes.
    sound = std::make_unique<SoundSystem>(window.get(),
                                          options.soundDevice ? options.soundDevice() : defaultSoundDevice.get());
    sound->SetMasterVolume(configFile.ReadFloat("Sound", "MasterVolume", "1.0"));
    sound->SetMusicVolume(configFile.ReadFloat("Sound", "MusicVolume", "0.8"));
    sound->SetSoundVolume(configFile.ReadFloat("Sound", "SoundVolume", "0.9"));
    sound->SetVoiceVolume(configFile.ReadFloat("Sound", "VoiceVolume", "1.0"));

    // Written back at once, so every key exists in the file from the first start on.
    SaveConfig(configFile);

    // Physics and the GUI.
    window->SetTitle("Physics starting");
    physics = std::make_unique<PhysicsWorld>(-4096.0f, -4096.0f, 4096.0f, 4096.0f);
    gui = std::make_unique<GuiManager>(renderer.get(), input.get(), window.get());

    // The shared settings and the clocks.
    stateChangePending = false;
    settings["LevelName"] = "level/test_level/test_level.lev";
    timeScale = 1.0;
    gameClock = 0;
    gameClockRunning = true;
    timing.loadStartTime = 0;
    fps = 0;
    fpsTimer = 0;

    // The hint window, the first root of the GUI so every later widget draws over it.
    hintWindow = CreateHintWindow(*gui, this);

    // The first screen.
    window->SetTitle("Game ready");
    CreateState(STATE_MAIN_MENU);
    // What the first screen did not take is of no more use.
    renderer->SetImagePrefetch(nullptr);
    imagePrefetch_.reset();
    window->SetTitle("^_^");
}

Application::~Application() {
    // A state still alive (the loop never ran) deletes its widgets while the GUI exists.
    currentState.reset();
    settings.clear();
    gui.reset();
    physics.reset();
    sound.reset();
    input.reset();
    renderer.reset();
    window.reset();
}

void Application::CreateState(int id) { currentState = stateFactory_(*this, id); }

void Application::ChangeState(int id) {
    currentState.reset();
    CreateState(id);
    // Nothing else resets slow motion: leaving a level while it runs must not slow the next screen.
    timeScale = 1.0;
    sound->SetFrequencyScale(1.0f);
    timing.lastFrameTime = GetTime();
}

std::optional<VariableRef> Application::FindVariable(const std::string& name) const {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
}

void Application::PublishVariable(const std::string& name, void* address, int typeTag) {
    variables[name] = VariableRef{address, typeTag};
}

void Application::UnpublishVariable(const std::string& name, const void* address) {
    auto it = variables.find(name);
    if (it != variables.end() && it->second.address == address) variables.erase(it);
}

void Application::ShowHint(const std::string& text) {
    hintWindow->text = text;
    hintWindow->visible = true;
    hintDelay = 1.0f;
}

bool Application::HandleWindowMessages() {
    const IntRect client = window->GetClientRectOnScreen();
    for (const WindowMessage& m : window->messages) {
        switch (m.message) {
        case WM_CREATE:
        case WM_SETFOCUS:
        case WM_EXITSIZEMOVE: window->ConfineCursor(client); break;
        case WM_KILLFOCUS: window->ReleaseCursor(); break;
        case WM_CLOSE:
        case WM_QUIT: window->ReleaseCursor(); return true;
        default: break;
        }
    }
    return false;
}

std::string PointerToText(const void* pointer) {
    return std::to_string(reinterpret_cast<uintptr_t>(pointer));
}

void* TextToPointer(const std::string& text) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

void ShowFatalError(const Application& app, const std::string& text) { ShowFatalError(app.window.get(), text); }
