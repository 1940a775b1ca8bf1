// Pictures decoded ahead on the prefetch thread, against the loader's own result for each file.
#include "platform/image_prefetch.h"

#include <gtest/gtest.h>

#include "test_images.h"

namespace {

constexpr uint32_t MAGENTA = 0xFFFF00FFu, GREEN = 0xFF00FF00u;

}  // namespace

TEST(ImagePrefetch, HandsOutEachPreparedPictureOnceAndLeavesTheRestToTheLoader) {
    TempFolder folder;
    // 3 x 2: stretched to 4 x 2 by the preparation, with the magenta key made transparent.
    const std::vector<uint32_t> picture = {MAGENTA, GREEN, GREEN, GREEN, MAGENTA, GREEN};
    const std::string first = folder.WritePng("first.png", 3, 2, picture);
    const std::string second = folder.WritePng("second.png", 2, 2, std::vector<uint32_t>(4, GREEN));
    const std::string broken = (folder.path() / "broken.png").string();
    WriteTestFile(broken, {0x89, 'P', 'N', 'G', 0, 1, 2});
    const std::string missing = (folder.path() / "missing.png").string();

    ImagePrefetch prefetch({first, broken, missing, second}, MAGENTA);
    Image expected;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(second, bytes));
    ASSERT_TRUE(PrepareTextureImage(bytes.data(), bytes.size(), MAGENTA, expected));

    // Asked out of order: the thread's order does not matter.
    Image image;
    ASSERT_TRUE(prefetch.Take(second, MAGENTA, image));
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.pixels, expected.pixels);

    ASSERT_TRUE(ReadFileBytes(first, bytes));
    ASSERT_TRUE(PrepareTextureImage(bytes.data(), bytes.size(), MAGENTA, expected));
    EXPECT_FALSE(prefetch.Take(first, 0, image)) << "prepared with another colour key";
    ASSERT_TRUE(prefetch.Take(first, MAGENTA, image));
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixels, expected.pixels);
    EXPECT_FALSE(prefetch.Take(first, MAGENTA, image)) << "taken already";

    // Files that cannot be read or decoded, and files never asked for, go back to the loader,
    // which reports them as it always does.
    EXPECT_FALSE(prefetch.Take(broken, MAGENTA, image));
    EXPECT_FALSE(prefetch.Take(missing, MAGENTA, image));
    EXPECT_FALSE(prefetch.Take((folder.path() / "other.png").string(), MAGENTA, image));
}

TEST(ImagePrefetch, EndsCleanlyWithPicturesNobodyTook) {
    TempFolder folder;
    const std::string path = folder.WritePng("big.png", 256, 256, std::vector<uint32_t>(256 * 256, GREEN));
    { ImagePrefetch prefetch({path, path, path}, MAGENTA); }
    ImagePrefetch none({}, MAGENTA);
    Image image;
    EXPECT_FALSE(none.Take(path, MAGENTA, image));
}
