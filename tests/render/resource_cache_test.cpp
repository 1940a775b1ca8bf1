/*
 * Checks how the renderer's cache shares records, counts their users and builds what stands behind
 * them. Loading or adding puts a record in the cache; CreateResource, a draw or CreateAllResources
 * then makes the texture, surfaces or buffer. Destroying takes those away but keeps the record, so
 * the same pointer can be created again, while the last release removes the record itself. The
 * tests build their own renderer, so they start from the same three records and share no counts.
 */
#include <gtest/gtest.h>

#include "renderer_fixture.h"
#include "test_images.h"

namespace {

// Sixteen pixels for a 4 x 4 image. The value is opaque green whether red or blue comes first, so
// channel order does not matter.
const std::vector<uint32_t> GREEN_4X4(16, 0xFF00FF00);

// Adds 0 or 1 per record, so a name cached twice would give 2 where sharing must leave 1.
size_t CountNamed(const Renderer& r, const std::string& name) {
    size_t n = 0;
    for (const auto& record : r.GetResources()) n += record->kind == RESOURCE_TEXTURE && record->name == name;
    return n;
}

}  // namespace

TEST(ResourceCache, StartsWithTheFontFalloffAndCursorRecords) {
    RendererFixture f;
    const auto& cache = f.renderer->GetResources();
    // An assertion rather than an expectation: the indexes below would read past the end of a
    // shorter cache.
    ASSERT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache[0].get(), f.renderer->GetDefaultFont());
    EXPECT_EQ(cache[0]->kind, RESOURCE_FONT);
    // Exact equality holds because both sides are the same float; a double 0.6 would not compare
    // equal.
    EXPECT_EQ(cache[0]->fontKey.scale, 0.6f);
    EXPECT_EQ(cache[0]->fontKey.imagePath, "other/hudface.png");
    EXPECT_EQ(cache[0]->fontKey.metricsPath, "other/hudface.dat");
    EXPECT_FALSE(cache[0]->created);
    EXPECT_EQ(cache[1]->name, "engine/flare.dds");
    EXPECT_FALSE(cache[1]->created);
    EXPECT_EQ(cache[2]->name, "engine/cursor.png");
    EXPECT_TRUE(cache[2]->created);
}

TEST(ResourceCache, TexturesAreSharedByExactNameAndFreedAtTheLastRelease) {
    TempFolder folder;
    RendererFixture f;
    Renderer& r = *f.renderer;
    const std::string name = folder.WritePng("a.png", 4, 4, GREEN_4X4);
    RenderResource* first = r.LoadTexture(name);
    RenderResource* second = r.LoadTexture(name);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(CountNamed(r, name), 1u);
    // No file of this name is written. That is enough here, because the record is released before
    // anything creates it.
    RenderResource* upper = r.LoadTexture(folder.path() / "A.png");
    EXPECT_NE(upper, first) << "letter case counts";
    // The pointer is taken by reference and nulled when its record goes, so the caller keeps no
    // dangling pointer.
    r.ReleaseResource(upper);
    EXPECT_EQ(upper, nullptr);

    // Created while two users hold it, so the next release can show that a falling count alone
    // does not drop the texture.
    r.CreateResource(first);
    r.ReleaseResource(second);
    EXPECT_EQ(first->count, 1);
    EXPECT_TRUE(first->created) << "the first release keeps the texture";
    EXPECT_EQ(CountNamed(r, name), 1u);
    r.ReleaseResource(first);
    EXPECT_EQ(first, nullptr);
    // The pointer is null by now, so the removal has to be checked by name.
    EXPECT_EQ(CountNamed(r, name), 0u);

    // Nothing happens to a null record or one the cache does not hold.
    RenderResource* none = nullptr;
    r.ReleaseResource(none);
    RenderResource stranger;
    RenderResource* strangerPointer = &stranger;
    r.ReleaseResource(strangerPointer);
    // The count is still the default 1 and the pointer is not nulled: a record from outside the
    // cache is neither counted down nor deleted.
    EXPECT_EQ(stranger.count, 1);
    EXPECT_EQ(strangerPointer, &stranger);
}

TEST(ResourceCache, TheStandInIsOneSharedTextureMadeInCodeThatSurvivesAReset) {
    RendererFixture f;
    Renderer& r = *f.renderer;
    RenderResource* first = r.LoadStandInTexture();
    RenderResource* second = r.LoadStandInTexture();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(CountNamed(r, STAND_IN_TEXTURE_NAME), 1u);
    r.CreateResource(first);
    ASSERT_TRUE(first->texture);
    EXPECT_EQ(first->texture->GetWidth(), STAND_IN_TEXTURE_SIDE);
    // Made again from its pixels, never from a file of its name.
    r.DestroyAllResources();
    // The records outlive the destroy, so the pointers taken before it remain valid and their
    // textures are filled in again.
    r.CreateAllResources();
    ASSERT_TRUE(first->texture);
    EXPECT_EQ(first->texture->GetHeight(), STAND_IN_TEXTURE_SIDE);
    r.ReleaseResource(second);
    r.ReleaseResource(first);
    EXPECT_EQ(CountNamed(r, STAND_IN_TEXTURE_NAME), 0u);
}

// The key is the scale, the image path and the metrics path. The second font differs from the
// default in scale alone, the third in its image alone.
TEST(ResourceCache, FontsAreSharedByTheirWholeKey) {
    RendererFixture f;
    Renderer& r = *f.renderer;
    RenderResource* same = r.LoadFont(0.6f, "other/hudface.png", "other/hudface.dat");
    EXPECT_EQ(same, r.GetDefaultFont());
    // One use is the renderer's own and one is this call's, so the release below brings the count
    // back to 1 and the default font stays.
    EXPECT_EQ(same->count, 2);
    RenderResource* smaller = r.LoadFont(0.5f, "other/hudface.png", "other/hudface.dat");
    EXPECT_NE(smaller, same);
    RenderResource* otherImage = r.LoadFont(0.6f, "other/hudface2.png", "other/hudface.dat");
    EXPECT_NE(otherImage, same);
    r.ReleaseResource(same);
    r.ReleaseResource(smaller);
    r.ReleaseResource(otherImage);
    EXPECT_EQ(r.GetDefaultFont()->count, 1);
}

TEST(ResourceCache, CreationIsLazyHappensOnceAndLeavesTheFrameDelta) {
    TempFolder folder;
    RendererFixture f;
    Renderer& r = *f.renderer;
    RenderResource* texture = r.LoadTexture(folder.WritePng("lazy.png", 4, 4, GREEN_4X4));
    EXPECT_FALSE(texture->created) << "the file is not opened by LoadTexture";
    r.DrawTexturedRect(texture, nullptr);
    EXPECT_FALSE(texture->created) << "a null rectangle draws nothing";

    // Each reading of the clock moves it on by a quarter second: the creation is measured as
    // one quarter second and moved out of the next frame's delta.
    f.clock.step = 0.25;
    // Starting from 0 makes the value read afterwards the correction itself: 0 + 0.25. A later
    // last-frame time shortens the next delta by the time the creation took.
    f.timer.lastFrameTime = 0;
    const FloatRect rect{0, 10, 0, 10};
    r.DrawTexturedRect(texture, &rect);
    EXPECT_TRUE(texture->created);
    EXPECT_DOUBLE_EQ(f.timer.lastFrameTime, 0.25);
    // Kept to compare addresses: a texture built a second time would replace this one.
    GlTexture* made = texture->texture.get();

    // A second creation changes nothing but the load timer stamp.
    const double stampBefore = f.timer.loadStartTime;
    r.CreateResource(texture);
    EXPECT_EQ(texture->texture.get(), made);
    EXPECT_DOUBLE_EQ(f.timer.lastFrameTime, 0.25);
    EXPECT_GT(f.timer.loadStartTime, stampBefore);
}

TEST(ResourceCache, RenderTargetsGetTheirSurfacesBackAfterADestroy) {
    RendererFixture f;
    Renderer& r = *f.renderer;
    // The record is filled in by hand and handed over; the cache owns it from AddResource on, and
    // the raw pointer is just a handle.
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_RENDER_TARGET;
    record->renderTarget.width = 512;
    record->renderTarget.height = 512;
    record->renderTarget.format = D3DFMT_A8R8G8B8;
    RenderResource* target = r.AddResource(std::move(record));
    r.CreateResource(target);
    ASSERT_TRUE(target->created);
    EXPECT_NE(target->renderTarget.surface, nullptr);
    ASSERT_NE(target->renderTarget.depthStencil, nullptr);
    // The record asks for a colour format only; the 16-bit depth format is chosen during creation.
    EXPECT_EQ(target->renderTarget.depthStencil->GetFormat(), D3DFMT_D16);
    EXPECT_EQ(target->texture->GetLevelCount(), 1u);
    r.DestroyResource(target);
    EXPECT_FALSE(target->created);
    EXPECT_EQ(target->renderTarget.surface, nullptr);
    EXPECT_EQ(target->renderTarget.depthStencil, nullptr);
    EXPECT_EQ(target->texture, nullptr);
    // Width, height and format stay in the record through the destroy, which is what lets this
    // second creation work without new input.
    r.CreateResource(target);
    EXPECT_NE(target->renderTarget.surface, nullptr);
    EXPECT_NE(target->renderTarget.depthStencil, nullptr);
    // A new record counts 1 from the start, so a single release is enough.
    r.ReleaseResource(target);
}

TEST(ResourceCache, VertexBuffersAreMadeFromTheirKey) {
    RendererFixture f;
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_VERTEX_BUFFER;
    // Direct3D 9 does not allow dynamic buffers in the managed pool, so the usage and the default
    // pool go together. The length is in bytes.
    record->vertexBufferKey = VertexBufferKey{800, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, COLORED_VERTEX_FVF, D3DPOOL_DEFAULT};
    RenderResource* buffer = f.renderer->AddResource(std::move(record));
    f.renderer->CreateResource(buffer);
    ASSERT_NE(buffer->vertexBuffer, nullptr);
    EXPECT_EQ(buffer->vertexBuffer->GetLength(), 800u);
    f.renderer->ReleaseResource(buffer);
}

TEST(ResourceCacheDeathTest, FailedCreationsEndTheProgram) {
    // The threadsafe style starts the test program afresh for the child instead of carrying on
    // from a bare fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, and its error output is matched as a regular
    // expression. The four backslashes in the source are two in the pattern and match the single
    // one in the name.
    EXPECT_EXIT(
        {
            RendererFixture f;
            f.renderer->CreateResource(f.renderer->LoadTexture("no/such\\file.png"));
        },
        testing::ExitedWithCode(84), "Failed creating 'no/such\\\\file.png' texture");
    // A record that was never drawn is created after a reset, so its missing file ends the
    // program there.
    EXPECT_EXIT(
        {
            EngineImagesDir engine;
            RendererFixture f;
            f.renderer->LoadTexture("never/drawn.png");
            f.renderer->DestroyAllResources();
            f.renderer->CreateAllResources();
        },
        testing::ExitedWithCode(84), "Failed creating 'never/drawn.png' texture");
    // The failure is armed after the renderer is built, so start-up cannot use it up and it
    // strikes this buffer's creation.
    EXPECT_EXIT(
        {
            RendererFixture f;
            auto record = std::make_unique<RenderResource>();
            record->kind = RESOURCE_VERTEX_BUFFER;
            record->vertexBufferKey.length = 800;
            RenderResource* buffer = f.renderer->AddResource(std::move(record));
            f.device().FailVertexBufferCreations(1);
            f.renderer->CreateResource(buffer);
        },
        testing::ExitedWithCode(84), "Failed creating vertex buffer");
}
