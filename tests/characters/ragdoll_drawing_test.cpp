// Drawing the ragdoll body: the vertices it builds and, on the real device (llvmpipe), what lands
// in the back buffer, with a test atlas of flat colours and with the shipped atlases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/animation_file.h"
#include "platform/gl_device.h"
#include "ragdoll_fixture.h"
#include "render/renderer.h"
#include "test_images.h"

using namespace ragdoll;
using phys::b2Vec2;

namespace {

// Colours of the test atlas, one per part (the head's two halves apart).
constexpr uint32_t HEAD_BACK = 0xFF10E010, HEAD_FACE = 0xFFE0E010, TORSO = 0xFF808080, FRONT_FOOT = 0xFFE01010,
                   BACK_FOOT = 0xFF901010, BACK_UPPER_ARM = 0xFF604020, FRONT_UPPER_ARM = 0xFFF08020,
                   BACK_THIGH = 0xFF406040, FRONT_THIGH = 0xFF20C0C0, BACK_FOREARM = 0xFF402060,
                   FRONT_FOREARM = 0xFFC020C0, BACK_SHIN = 0xFF604060, FRONT_SHIN = 0xFFFFFFFF;

// Indexed by part number, in step with ATLAS_CELLS, so the order of the entries matters. The
// head's entry holds its back half, and FlatAtlas paints the face separately.
const uint32_t kPartColours[PART_COUNT] = {HEAD_BACK,      TORSO,           BACK_THIGH,   FRONT_THIGH,
                                           BACK_SHIN,      FRONT_SHIN,      BACK_FOOT,    FRONT_FOOT,
                                           BACK_UPPER_ARM, FRONT_UPPER_ARM, BACK_FOREARM, FRONT_FOREARM};

// Every cell filled edge to edge with its part's colour; the head's right half (its face) apart.
std::vector<uint32_t> FlatAtlas() {
    // Texels outside the cells stay 0, with zero alpha, so they add no colour of their own to the
    // atlas.
    std::vector<uint32_t> pixels(512 * 512, 0);
    for (int i = 0; i < PART_COUNT; ++i) {
        const AtlasCell& c = ATLAS_CELLS[i];
        // Cell bounds are fractions of the atlas; times 512 they become texel rows and columns,
        // with the end excluded. Within the head's cell, columns from 128 on take the face colour,
        // which lets a probe tell whether the head was mirrored.
        for (int y = int(c.v0 * 512); y < int(c.v1 * 512); ++y)
            for (int x = int(c.u0 * 512); x < int(c.u1 * 512); ++x)
                pixels[size_t(y) * 512 + size_t(x)] = i == PART_INDEX_HEAD && x >= 128 ? HEAD_FACE : kPartColours[i];
    }
    return pixels;
}

// Compares the three colour channels and ignores alpha. The tolerance is inclusive and applies to
// each channel by itself: 0xFF808080 and 0x00838080 are near at 3 but not at 2.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

std::string Hex(uint32_t v) {
    // Eight digits and the terminator fit easily; the text is used in failure messages.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Look records the view that At uses to turn metres into pixels, so a test calls Look before it
// probes. Render leaves the frame open: the caller reads its pixels and then calls EndFrame
// itself.
class RagdollDrawingTest : public RagdollTest {
protected:
    // Written in the constructor, so the file exists before a test body asks MakeBody for it by
    // name.
    RagdollDrawingTest() { WriteTestFile("flat_atlas.png", EncodeTestImage(TestImageFormat::Png, 512, 512, FlatAtlas())); }

    Renderer& renderer() { return *app().renderer; }
    GlDevice& device() { return *renderer().GetDevice(); }

    // The world camera centred on `centre` (m) with a view of w x h world pixels.
    void Look(b2Vec2 centre, float w, float h) {
        // One metre is 20 world pixels. At repeats this factor, so the two must change together.
        renderer().SetWorldCameraCenter(centre.x * 20.0f, centre.y * 20.0f);
        renderer().SetWorldViewSize(w, h);
        centre_ = centre;
        viewW_ = w;
        viewH_ = h;
    }
    // The back-buffer pixel showing the world point (m).
    uint32_t At(b2Vec2 p) {
        // Back-buffer pixels per world pixel. With a 160 x 120 view both are 4, so a point 0.28 m
        // right of the centre and 0.5 m above it lands at x = (5.6 + 80) * 4 = 342 and y = (-10 +
        // 60) * 4 = 200. The point has to lie within the view.
        const float sx = 640.0f / viewW_, sy = 480.0f / viewH_;
        const int x = int(std::floor(((p.x - centre_.x) * 20.0f + viewW_ / 2) * sx));
        const int y = int(std::floor(((p.y - centre_.y) * 20.0f + viewH_ / 2) * sy));
        return device().ReadPixels(device().GetBackBuffer(), x, y, 1, 1).at(0);
    }
    std::vector<uint32_t> Frame() { return device().ReadPixels(device().GetBackBuffer(), 0, 0, 640, 480); }
    // A frame's world pass (the end of the previous frame left the screen camera current).
    void BeginWorldPass() {
        // ASSERT_EQ needs a function returning void, and a failure here leaves just this helper,
        // not the test that called it.
        ASSERT_EQ(renderer().BeginFrame(), 1);
        renderer().SetCameraMode(CAMERA_WORLD);
    }
    void Render(RagdollBody& body) {
        BeginWorldPass();
        body.Draw(0.05f);
    }

    b2Vec2 centre_;
    // The default view matches the back buffer, one world pixel to one pixel.
    float viewW_ = 640, viewH_ = 480;
};

}  // namespace

TEST_F(RagdollDrawingTest, BuildsTwoTrianglesPerPartInDrawOrderWithEitherTable) {
    auto body = MakeBody(b2Vec2(1.0f, 2.0f));
    Pose pose;
    // Bent joints give parts different angles, so a vertex that ignored its part's rotation would
    // miss the expected position.
    pose.torso = 0.3f;
    pose.fuarm = -0.8f;
    pose.flleg = 0.6f;
    body->rig->PlaceParts(b2Vec2(1.0f, 1.7f), pose, 0.1f);
    // Back to front: later triangles cover earlier ones, so the back limbs come first and the
    // front arm last. BuildVertices has to emit the parts in this sequence, which is not their
    // index order.
    const Part order[PART_COUNT] = {PART_INDEX_BACK_FOREARM, PART_INDEX_BACK_UPPER_ARM, PART_INDEX_BACK_FOOT,
                                    PART_INDEX_BACK_SHIN,    PART_INDEX_BACK_THIGH,     PART_INDEX_HEAD,
                                    PART_INDEX_TORSO,        PART_INDEX_FRONT_FOOT,     PART_INDEX_FRONT_SHIN,
                                    PART_INDEX_FRONT_THIGH,  PART_INDEX_FRONT_FOREARM,  PART_INDEX_FRONT_UPPER_ARM};
    for (bool right : {true, false}) {
        body->SetFacing(right);
        TexturedVertex v[RagdollBody::kVertexCapacity] = {};
        // The return value points just past the last vertex written: 12 parts * 6 vertices = 72,
        // which leaves part of the array unused.
        ASSERT_EQ(body->BuildVertices(v) - v, 72);
        for (int n = 0; n < PART_COUNT; ++n) {
            const phys::b2Body* part = body->parts[order[n]];
            const AtlasCell& cell = ATLAS_CELLS[order[n]];
            const Vector2* outline = body->DrawOutline(order[n]);
            // Texture coordinates for the corners top left, top right, bottom right, bottom left.
            // Facing left swaps u0 and u1, which mirrors the art within its cell; v is the same
            // for both facings.
            const float u[4] = {right ? cell.u0 : cell.u1, right ? cell.u1 : cell.u0, right ? cell.u1 : cell.u0,
                                right ? cell.u0 : cell.u1};
            const float vv[4] = {cell.v0, cell.v0, cell.v1, cell.v1};
            // Two triangles share the diagonal from corner 0 to corner 2.
            const int corners[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) {
                // n counts in draw order: n = 1, k = 2 is v[8], corner 2 of the back upper arm.
                const TexturedVertex& t = v[6 * n + k];
                const b2Vec2 world = part->GetWorldPoint(b2Vec2(outline[corners[k]].x, outline[corners[k]].y));
                // Positions go through the part's transform and get a small tolerance; texture
                // coordinates must equal the table's values exactly.
                EXPECT_NEAR(t.x, world.x, 1e-5f) << n << " " << k;
                EXPECT_NEAR(t.y, world.y, 1e-5f) << n << " " << k;
                EXPECT_EQ(t.z, 0.0f);
                EXPECT_EQ(t.u, u[corners[k]]) << n << " " << k << (right ? " right" : " left");
                EXPECT_EQ(t.v, vv[corners[k]]) << n << " " << k;
            }
        }
    }
    // The outlines are the tables', not read from the shapes: the head is the 0.6 m square.
    EXPECT_EQ(body->DrawOutline(PART_INDEX_HEAD)[0].x, -0.3f);
    // Compares pointers: the front foot's outline is the body's own footQuad, not merely equal to
    // it.
    EXPECT_EQ(body->DrawOutline(PART_INDEX_FRONT_FOOT), body->footQuad);
    EXPECT_EQ(body->DrawOutline(PART_INDEX_BACK_THIGH)[2].x, 0.2f);
}

TEST_F(RagdollDrawingTest, OneDrawFromItsBufferLeavesTheDeviceAsItWas) {
    auto body = MakeBody(b2Vec2(5.0f, 7.0f), 3.2f, collision::GROUP_CHARACTER_PARTS, "flat_atlas.png");
    Look(b2Vec2(5.0f, 7.0f), 160, 120);
    BeginWorldPass();
    // Taken after the frame has begun, so the difference counts just the body's own draws.
    const int draws = device().GetDrawCallCount();
    body->Draw(0.05f);
    EXPECT_EQ(device().GetDrawCallCount(), draws + 1);
    // Wrapping has to be back in force after Draw, although the atlas itself must not wrap while
    // it is drawn, which TheAtlasEdgeDoesNotWrapIntoTheOppositeSide checks.
    EXPECT_EQ(device().GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    EXPECT_EQ(device().GetSamplerState(0, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_WRAP));
    EXPECT_EQ(device().GetTexture(0), nullptr);
    EXPECT_EQ(device().GetFVF(), uint32_t(D3DFVF_XYZ | D3DFVF_TEX1));
    float x, y, w, h;
    renderer().GetWorldCameraCenter(x, y);
    renderer().GetWorldViewSize(w, h);
    // The camera is still where Look put it: 5 m * 20 = 100 and 7 m * 20 = 140.
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 140.0f);
    EXPECT_EQ(w, 160.0f);
    EXPECT_EQ(h, 120.0f);
    // The buffer: 88 vertices' room, dynamic and write-only, holding this frame's 72.
    ASSERT_TRUE(body->vertexBuffer->created);
    // A vertex is five floats, 20 bytes, so 88 * 20 = 1760.
    EXPECT_EQ(body->vertexBuffer->vertexBufferKey.length, 1760u);
    EXPECT_EQ(body->vertexBuffer->vertexBufferKey.usage, uint32_t(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
    EXPECT_EQ(body->vertexBuffer->vertexBufferKey.fvf, TEXTURED_VERTEX_FVF);
    TexturedVertex expected[72];
    // The body has not moved since Draw, so building again must give the vertices that Draw put in
    // the buffer.
    body->BuildVertices(expected);
    // No discard flag is passed, because the contents Draw left are what is being read.
    auto* held = static_cast<const TexturedVertex*>(body->vertexBuffer->vertexBuffer->Lock(0, 0, 0));
    ASSERT_NE(held, nullptr);
    for (int i = 0; i < 72; ++i) EXPECT_EQ(held[i].x, expected[i].x) << i;
    body->vertexBuffer->vertexBuffer->Unlock();
    // The front arm again: its own four triangles, texture and addressing left set.
    body->DrawFrontArm();
    // One more than after Draw, so the arm costs a single call too.
    EXPECT_EQ(device().GetDrawCallCount(), draws + 2);
    EXPECT_EQ(device().GetTexture(0), body->atlas->texture.get());
    EXPECT_EQ(device().GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    renderer().GetWorldCameraCenter(x, y);
    EXPECT_EQ(x, 100.0f);
    renderer().EndFrame();
}

TEST_F(RagdollDrawingTest, PartsLayerAndMirrorAsDrawn) {
    auto body = MakeBody(b2Vec2(5.0f, 7.0f), 3.2f, collision::GROUP_CHARACTER_PARTS, "flat_atlas.png");
    const b2Vec2 at(5.0f, 7.0f);
    Look(at, 160, 120);
    // Offsets are in metres from the body's position, which is also the centre of the view;
    // negative y is up.
    auto probe = [&](float x, float y) { return At(b2Vec2(at.x + x, at.y + y)); };
    const struct {
        const char* name;
        float x, y;
        uint32_t right, left;  // facing right, facing left
    } probes[] = {
        {"head, face side", 0.15f, -1.45f, HEAD_FACE, HEAD_BACK},
        {"head, back side", -0.15f, -1.45f, HEAD_BACK, HEAD_FACE},
        {"torso beside the arms", 0.28f, -0.5f, TORSO, TORSO},
        {"front upper arm over the torso", 0.0f, -0.6f, FRONT_UPPER_ARM, FRONT_UPPER_ARM},
        {"front forearm over the thighs", 0.0f, 0.1f, FRONT_FOREARM, FRONT_FOREARM},
        {"front thigh over the torso", 0.22f, 0.3f, FRONT_THIGH, FRONT_THIGH},
        {"front shin", 0.15f, 1.2f, FRONT_SHIN, FRONT_SHIN},
        {"toes ahead", 0.35f, 1.7f, FRONT_FOOT, CLEAR_COLOR},
        {"toes behind", -0.35f, 1.7f, CLEAR_COLOR, FRONT_FOOT},
        {"beside the body", 2.0f, 0.0f, CLEAR_COLOR, CLEAR_COLOR},
    };
    for (bool right : {true, false}) {
        body->SetFacing(right);
        body->ApplyPose();
        Render(*body);
        for (const auto& p : probes) {
            const uint32_t want = right ? p.right : p.left;
            // Read while the frame is still open, before EndFrame.
            const uint32_t got = probe(p.x, p.y);
            EXPECT_TRUE(Near(got, want, 3)) << p.name << (right ? " facing right: " : " facing left: ") << Hex(got)
                                            << " wanted " << Hex(want);
        }
        renderer().EndFrame();
    }
    // The owner's tint multiplies the colours and keeps the texture's alpha.
    body->SetFacing(true);
    // Begins the pass by hand instead of through Render, because the tint has to be set between
    // the start of the frame and Draw.
    BeginWorldPass();
    device().SetRenderState(D3DRS_LIGHTING, 1);
    // Half-bright ambient: 0x80 * 0x80 / 0xFF gives about 0x40 for the grey torso, and the white
    // shin becomes 0x80.
    device().SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    body->Draw(0.05f);
    // Puts back the unlit state and white ambient so that the tint does not carry over to later
    // drawing.
    device().SetRenderState(D3DRS_LIGHTING, 0);
    device().SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    EXPECT_TRUE(Near(probe(0.28f, -0.5f), 0xFF404040, 2)) << Hex(probe(0.28f, -0.5f));
    EXPECT_TRUE(Near(probe(0.0f, 1.2f), 0xFF808080, 2)) << Hex(probe(0.0f, 1.2f));
    // Zero tolerance: the tint must leave the background exactly as it was cleared.
    EXPECT_TRUE(Near(probe(2.0f, 0.0f), CLEAR_COLOR, 0));
    renderer().EndFrame();
}

TEST_F(RagdollDrawingTest, TheAtlasEdgeDoesNotWrapIntoTheOppositeSide) {
    // Magnified on the toes, whose cell ends at the atlas's right edge: the head's green left
    // column on the opposite edge must not bleed in.
    auto body = MakeBody(b2Vec2(5.0f, 7.0f), 3.2f, collision::GROUP_CHARACTER_PARTS, "flat_atlas.png");
    // An 8 x 6 view enlarges each world pixel 80 times and shows just 0.4 x 0.3 m, so even a thin
    // bleeding edge would cover many pixels.
    Look(b2Vec2(5.45f, 8.55f), 8, 6);
    Render(*body);
    int green = 0, red = 0;
    for (uint32_t p : Frame()) {
        // The toes' green is 0x10 and the head's is 0xE0. An even blend of them is 0x78, so the
        // threshold of 0x50 also catches partial bleeding from filtering.
        green += ((p >> 8) & 0xFF) > 0x50;
        red += Near(p, FRONT_FOOT, 3);
    }
    // Without this, a view that missed the foot would pass the green check with nothing drawn.
    EXPECT_GT(red, 1000) << "the toes are in view";
    EXPECT_EQ(green, 0);
    renderer().EndFrame();
}

TEST_F(RagdollDrawingTest, ShippedAtlasesShowArtAndMirrorAboutTheRoot) {
    // Four 200 x 300 panels magnified four times, and below them the figures at the game's scale.
    std::vector<uint32_t> sheet(800 * 400, 0xFF000000);
    // Runs on across both atlases: panels 0 and 1 belong to the first, 2 and 3 to the second.
    int panel = 0;
    // The game's standing pose.
    Animation standing;
    ASSERT_TRUE(LoadAnimationFile("anim/stand.anm", standing));
    Pose stand;
    standing.SampleLooped(0.0f, stand);
    for (const char* atlas : {"player/player_default_tex.png", "player/npc_default_tex.png"}) {
        SCOPED_TRACE(atlas);
        auto body = MakeBody(b2Vec2(5.0f, 7.0f), 3.2f, collision::GROUP_CHARACTER_PARTS, atlas);
        const b2Vec2 root = body->rootPoint;
        // The centre is the root's x and not the body's, because the comparison below mirrors
        // about the middle of the frame.
        Look(b2Vec2(root.x, 7.0f), 160, 120);  // the root's line is the middle column
        std::vector<uint32_t> frames[2];
        for (bool right : {true, false}) {
            body->SetFacing(right);
            // Set afresh on each pass, so that facing left mirrors the standing pose itself and
            // not what an earlier pass left in the body.
            body->pose = stand;
            if (!right) body->MirrorPose();
            body->ApplyPose();
            Render(*body);
            if (right) {
                // Solid art where each part lies (points local to the parts, m).
                const struct {
                    const char* name;
                    Part part;
                    float x, y;
                } art[] = {{"head", PART_INDEX_HEAD, 0.05f, 0.0f},
                           {"coat", PART_INDEX_TORSO, -0.18f, -0.2f},
                           {"front arm", PART_INDEX_FRONT_UPPER_ARM, 0.0f, 0.0f},
                           {"front thigh", PART_INDEX_FRONT_THIGH, 0.05f, 0.1f},
                           {"front shin", PART_INDEX_FRONT_SHIN, 0.0f, 0.0f},
                           {"toes", PART_INDEX_FRONT_FOOT, 0.33f, 0.0f}};
                for (const auto& p : art) {
                    // The points are local to the part, so they follow it wherever the pose puts
                    // it.
                    const uint32_t got = At(body->parts[p.part]->GetWorldPoint(b2Vec2(p.x, p.y)));
                    // Passes when at least one channel is more than 24 away from the clear colour;
                    // it shows that something is drawn there, not which art.
                    EXPECT_FALSE(Near(got, CLEAR_COLOR, 24)) << p.name << ": " << Hex(got);
                }
            }
            // Index 0 is facing right and 1 facing left.
            frames[right ? 0 : 1] = Frame();
            renderer().EndFrame();
        }
        // Facing left is facing right mirrored about the root's vertical line; only the thigh's
        // two-triangle mapping differs a little.
        double difference = 0;
        int covered = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t a = frames[0][size_t(y) * 640 + size_t(x)];
                // The mirrored column: x = 100 is compared with 539, about the line between
                // columns 319 and 320.
                const uint32_t b = frames[1][size_t(y) * 640 + size_t(639 - x)];
                // Pixels that are background in both frames are left out, since they would dilute
                // the mean. A pixel drawn in just one frame still counts, so a shifted outline
                // raises the difference.
                if (a == CLEAR_COLOR && b == CLEAR_COLOR) continue;
                ++covered;
                for (int shift : {0, 8, 16}) difference += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            }
        }
        // Two blank frames would match perfectly; this rules them out and keeps the divisor below
        // from being zero.
        ASSERT_GT(covered, 5000);
        // With 5001 covered pixels, the summed difference would have to stay below 6 * 3 * 5001 =
        // 90018.
        EXPECT_LT(difference / (3.0 * covered), 6.0) << "mean difference per channel";
        // The contact sheet: right and left, cut around the figure.
        for (int side = 0; side < 2; ++side, ++panel)
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 200; ++x)
                    sheet[size_t(y) * 800 + size_t(panel * 200 + x)] =
                        frames[side][size_t(y + 100) * 640 + size_t(x + 220)] | 0xFF000000u;  // shown opaque
        // One world pixel to one back-buffer pixel now, so the figures come out at a quarter of
        // the panels' size.
        Look(b2Vec2(root.x, 7.0f), 640, 480);
        for (bool right : {true, false}) {
            body->SetFacing(right);
            body->pose = stand;
            if (!right) body->MirrorPose();
            body->ApplyPose();
            Render(*body);
            const std::vector<uint32_t> frame = Frame();
            // panel has already moved past this atlas's two panels, so step back to the matching
            // one. For the first atlas panel is 2, giving 50 facing right and 250 facing left; the
            // extra 50 centres a 100-wide cut under its 200-wide panel.
            const int left = (panel - (right ? 2 : 1)) * 200 + 50;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    sheet[size_t(300 + y) * 800 + size_t(left + x)] = frame[size_t(y + 190) * 640 + size_t(x + 270)] | 0xFF000000u;
            renderer().EndFrame();
        }
    }
    // Reached after both atlases. A failed EXPECT still lets the sheet be written for a look at
    // the art, while a failed ASSERT in the test body returns before this.
    WriteTestFile(std::string(RAGDOLL_SHEET_DIR) + "/ragdoll_contact_sheet.png",
                  EncodeTestImage(TestImageFormat::Png, 800, 400, sheet));
}
