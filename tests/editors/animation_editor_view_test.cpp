// The animation editor's frame on the real device (llvmpipe): the figure five times closer than
// in play above the red reference line, and the two text lines in their colours. The frame is
// left as a picture to look at.

#include <cstdlib>

#include "editors/animation_editor_fixture.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "test_images.h"

namespace {

constexpr uint32_t kClearColour = 0xFF003FBF;

int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

bool IsRed(uint32_t c) { return Channel(c, 16) > 200 && Channel(c, 8) < 60 && Channel(c, 0) < 60; }

}  // namespace

TEST_F(EditorTest, TheFrameShowsTheFigureCloseUpAboveTheRedLineWithTheStatusText) {
    Animation stand = Numbered(2);
    for (KeyFrame& key : stand.keys) key.pose = Pose{};  // standing straight
    auto editor = Open(stand);
    for (int i = 0; i < 4; ++i) Tick(*editor);

    Renderer& renderer = *app().renderer;
    GlDevice& device = *renderer.GetDevice();
    ASSERT_EQ(renderer.BeginFrame(), 1);
    renderer.SetCameraMode(CAMERA_WORLD);
    editor->Draw();
    float cx = 0, cy = 0, w = 0, h = 0;
    renderer.GetWorldCameraCenter(cx, cy);
    renderer.GetWorldViewSize(w, h);
    EXPECT_EQ(cx, 320.0f);
    EXPECT_EQ(cy, 240.0f);
    EXPECT_EQ(w, 128.0f);
    EXPECT_EQ(h, 96.0f);
    renderer.SetCameraMode(CAMERA_SCREEN);
    editor->DrawOverlay();
    const std::vector<uint32_t> frame = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
    renderer.EndFrame();
    WriteTestFile(std::string(EDITOR_SHOT_DIR) + "/animation_editor_frame.png",
                  EncodeTestImage(TestImageFormat::Png, 640, 480, frame));
    const auto at = [&frame](int x, int y) { return frame[size_t(y) * 640 + size_t(x)]; };

    // World y 272 lies (272 - 192) x 5 = 400 rows down; the line crosses the whole screen.
    int redOnLine = 0;
    for (int x = 0; x < 640; x += 8) redOnLine += IsRed(at(x, 400)) || IsRed(at(x, 399)) || IsRed(at(x, 401));
    EXPECT_EQ(redOnLine, 80);
    EXPECT_FALSE(IsRed(at(20, 380)));

    // The standing figure covers the middle column from the head (world 240 - 38 = 202, screen 50)
    // down to the feet just above the line; it is 5 x 20 pixels per metre wide around x 320.
    int figureRows = 0;
    for (int y = 60; y < 390; y += 10) figureRows += (at(320, y) & 0xFFFFFF) != (kClearColour & 0xFFFFFF);
    EXPECT_GE(figureRows, 30);
    EXPECT_EQ(at(40, 200) & 0xFFFFFF, kClearColour & 0xFFFFFF) << "the figure stays in the middle";

    // The status line centred on row 320 and the channel name on row 340, from the left edge.
    const auto orange = [&](int y) {
        int n = 0;
        for (int x = 0; x < 200; ++x) {
            const uint32_t c = at(x, y);
            n += Channel(c, 16) > 180 && Channel(c, 8) > 60 && Channel(c, 8) < 180 && Channel(c, 0) < 60;
        }
        return n;
    };
    int statusPixels = 0, namePixels = 0;
    for (int y = 314; y <= 326; ++y) statusPixels += orange(y);
    for (int y = 334; y <= 346; ++y) namePixels += orange(y);
    EXPECT_GT(statusPixels, 50);
    EXPECT_EQ(namePixels, 0) << "the channel name is blue, not orange";
}
