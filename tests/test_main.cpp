// Test entry: no display, no sound card, no blocking message box.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_HEADLESS_DIALOGS", "1", 0);
    // llvmpipe renders the tests' small frames on the calling thread: no rasteriser threads
    // compete with the parallel test run, and none are still exiting when the leak check stops
    // the process's threads at exit (which can crash LeakSanitizer's tracer).
    setenv("LP_NUM_THREADS", "0", 0);
    // SDL loads the EGL and GL libraries (and they load Mesa's driver) at run time and unloads
    // them again; kept loaded, the allocations they hold for the life of the process stay
    // attributable, and the leak checker's suppressions can name them.
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libopenal.so.1"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
