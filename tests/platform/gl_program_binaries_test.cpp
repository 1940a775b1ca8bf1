// Shader programs stored between runs, on the real context (Mesa through SDL's offscreen driver)
// and real files in a temporary folder.
#include "platform/gl_program_binaries.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/gl_shader_program.h"
#include "test_images.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own hidden window with a core 3.3 context and its own temporary folder.
// GlShaderProgram needs a current context, and SDL_GL_CreateContext makes the new one current, so
// the test bodies can compile at once.
class ProgramBinariesTest : public testing::Test {
protected:
    // The attributes have to be set before the window is made, because SDL chooses the window's
    // pixel format from them. A failed ASSERT leaves SetUp early and the test body is then not
    // run.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("binaries", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window_);
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_TRUE(context_);
    }
    // Runs even when SetUp stopped halfway, which is why both handles start as null and are
    // checked. The context goes before the window it draws to.
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The one file stored in the folder ("" when there is not exactly one).
    fs::path StoredFile() const {
        std::vector<fs::path> files;
        // The iterator throws when the folder does not exist, so a program has to be stored before
        // this is called.
        for (const auto& entry : fs::directory_iterator(folder_.path() / "programs")) files.push_back(entry.path());
        return files.size() == 1 ? files[0] : fs::path();
    }
    static void Rewrite(const fs::path& path, const std::function<void(std::vector<char>&)>& change) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Closed before the same path is opened again with trunc, so reading is over when the old
        // contents are dropped.
        in.close();
        change(bytes);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    TempFolder folder_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

bool SameUniforms(const GlShaderProgram& a, const GlShaderProgram& b) {
    // Compares raw bytes, so a member added to Uniforms is covered without a change here; padding,
    // if there were some, would be compared too.
    return std::memcmp(&a.uniforms(), &b.uniforms(), sizeof(GlShaderProgram::Uniforms)) == 0;
}

}  // namespace

TEST_F(ProgramBinariesTest, ALaterRunLoadsWhatAnEarlierOneCompiledAndADamagedFileIsCompiledAgain) {
    // The subfolder does not exist yet; the first Create below has to make it.
    const GlProgramBinaries binaries((folder_.path() / "programs").string());
    GlShaderProgram compiled;
    ASSERT_TRUE(compiled.Create(true, &binaries));
    EXPECT_FALSE(compiled.FromStoredBinary());
    // Taken before the variant without the alpha test is created, since a second file would make
    // StoredFile return an empty path.
    const fs::path stored = StoredFile();
    ASSERT_FALSE(stored.empty()) << "the folder is made and holds the program";

    GlShaderProgram loaded;
    ASSERT_TRUE(loaded.Create(true, &binaries));
    EXPECT_TRUE(loaded.FromStoredBinary());
    EXPECT_TRUE(SameUniforms(compiled, loaded));
    GlShaderProgram other;
    ASSERT_TRUE(other.Create(false, &binaries));
    EXPECT_FALSE(other.FromStoredBinary()) << "the program without the alpha test is another key";

    // Each damage is found, the program compiled, and the file replaced by a good one.
    const std::function<void(std::vector<char>&)> damages[] = {
        [](std::vector<char>& bytes) { bytes.resize(bytes.size() / 2); },        // cut short
        [](std::vector<char>& bytes) { bytes[bytes.size() - 9] ^= 0x5A; },      // the binary changed
        [](std::vector<char>& bytes) { bytes[12] ^= 0x01; },                    // the key changed
        [](std::vector<char>& bytes) { bytes.assign(3, 'G'); },                 // no header
        [](std::vector<char>& bytes) { bytes.insert(bytes.end(), 100, '\0'); },  // longer than it says
    };
    // The rounds build on each other: the good file that "again" writes is what the next damage is
    // applied to, and "next" proves it was written by loading it.
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        Rewrite(stored, damages[i]);
        GlShaderProgram again;
        ASSERT_TRUE(again.Create(true, &binaries));
        EXPECT_FALSE(again.FromStoredBinary());
        EXPECT_TRUE(SameUniforms(compiled, again));
        GlShaderProgram next;
        ASSERT_TRUE(next.Create(true, &binaries));
        EXPECT_TRUE(next.FromStoredBinary());
    }
    // Refused binaries must not leave an error behind that a later, unrelated check would pick up.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramBinariesTest, WithoutAFolderNothingIsKept) {
    const GlProgramBinaries none("");
    GlShaderProgram first, second;
    ASSERT_TRUE(first.Create(false, &none));
    ASSERT_TRUE(second.Create(false, &none));
    // Both programs are the same variant, so the second would have been loaded had the first been
    // kept.
    EXPECT_FALSE(second.FromStoredBinary());
}

TEST(ProgramBinaryFolder, FollowsTheCacheHomeOnlyWhenItIsAnAbsolutePath) {
    // A null pointer stands for an unset variable, which is a different case from one set to an
    // empty string.
    struct Case {
        const char* cacheHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/shadow-action"},
        {"relative/cache", "/home/me", "/home/me/.cache/shadow-action"},
        {nullptr, "/home/me", "/home/me/.cache/shadow-action"},
        {nullptr, "", ""},
        {"", nullptr, ""},
    };
    // Copied into strings because setenv and unsetenv may invalidate the pointers getenv returned.
    const std::string savedCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    const bool hadCache = std::getenv("XDG_CACHE_HOME") != nullptr;
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // A relative cache home counts as unset: "relative/cache" with home "/home/me" gives
    // "/home/me/.cache/shadow-action". With no usable home either, the result is empty.
    for (const Case& c : cases) {
        if (c.cacheHome) setenv("XDG_CACHE_HOME", c.cacheHome, 1); else unsetenv("XDG_CACHE_HOME");
        if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
        EXPECT_EQ(GlProgramBinaries::DefaultFolder(), c.expected);
    }
    if (hadCache) setenv("XDG_CACHE_HOME", savedCache.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}
