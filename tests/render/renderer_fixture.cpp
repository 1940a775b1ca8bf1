/*
 * Sets up a temporary working directory with the engine's two images, since they are found by
 * relative path.
 */
#include "renderer_fixture.h"

EngineImagesDir::EngineImagesDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder_.path() / "engine");
    std::filesystem::copy_file(previous_ / "engine" / "cursor.png", folder_.path() / "engine" / "cursor.png");
    WriteTestFile(folder_.path() / "engine" / "flare.dds",
                  EncodeTestImage(TestImageFormat::DdsArgb, 4, 4, std::vector<uint32_t>(16, 0x80FFFFFF)));
    std::filesystem::current_path(folder_.path());
}

// Runs before folder_ is destroyed, so the process has left that directory by then.
EngineImagesDir::~EngineImagesDir() { std::filesystem::current_path(previous_); }
