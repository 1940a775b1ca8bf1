#include "platform/gtk_module_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/gtk_module.h"

namespace {

std::string& ConfiguredPath() {
    static std::string path;
    return path;
}

// The module's path beside the running executable; empty when the kernel cannot name it.
std::string PathBesideExecutable() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute()) return {};
    return (executable.parent_path() / GAME_GTK_MODULE_FILE).string();
}

void ReportUnloaded(const std::string& path, const char* reason) {
    std::fprintf(stderr, "GTK module %s: %s; dialogs and message boxes go on without GTK\n", path.c_str(),
                 reason ? reason : "not loaded");
    std::fflush(stderr);
}

const GtkModuleFunctions* Load() {
    const std::string path = ConfiguredPath().empty() ? PathBesideExecutable() : ConfiguredPath();
    if (path.empty()) {
        ReportUnloaded("beside the program", "/proc/self/exe does not name the running program");
        return nullptr;
    }
    // A name without a slash would make dlopen search the library path.
    if (path.front() != '/') {
        ReportUnloaded(path, "not an absolute path");
        return nullptr;
    }
    // Every symbol resolved now: a module that cannot run fails here, not at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        ReportUnloaded(path, dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<GtkModuleEntry>(dlsym(module, GTK_MODULE_ENTRY));
    if (!entry) {
        ReportUnloaded(path, dlerror());
        dlclose(module);
        return nullptr;
    }
    const GtkModuleFunctions* functions = entry();
    if (!functions) ReportUnloaded(path, "its entry point gave nothing");
    return functions;
}

}  // namespace

const GtkModuleFunctions* LoadGtkModule() {
    static const GtkModuleFunctions* const functions = Load();
    return functions;
}

void SetGtkModulePath(const std::string& path) { ConfiguredPath() = path; }
