// Test entry: no display, no sound card, no blocking message box.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

// Options the address sanitizer reads before main (ASAN_OPTIONS adds to and overrides them).
// When a library loaded at run time (Mesa's llvmpipe brings libLLVM) first touches its thread-local
// storage, glibc mallocs the block, and the sanitizer's __tls_get_addr hook guesses the block's
// bounds: one that starts 16 bytes past a page boundary is taken for a glibc 2.19 block and its
// "header", which is really the allocator's chunk header, gives a garbage range that the leak
// check's scan at exit then faults on. Where the block lands depends on every allocation before it,
// so any harmless change could make a test process crash there. Without the hook the leak check
// still finds what those blocks point to: blocks the dynamic linker allocates count as reachable.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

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
