// The place of the picture in a full-screen window: as large as fits with its shape kept, centred.
#include "platform/picture_area.h"

#include <gtest/gtest.h>

TEST(PictureArea, ThePictureFitsWithItsShapeKeptAndCentred) {
    struct Case {
        int areaW, areaH, pictureW, pictureH;
        IntRect expected;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {1024, 768, 640, 480, {0, 0, 1024, 768}},      // same shape: scaled up, no bars
        {1280, 720, 640, 480, {160, 0, 1120, 720}},    // wide: bars left and right
        {1280, 1024, 640, 480, {0, 32, 1280, 992}},    // tall: bars above and below
        {1366, 768, 640, 480, {171, 0, 1195, 768}},    // an odd margin: the extra pixel goes right
        {800, 600, 1024, 768, {0, 0, 800, 600}},       // a picture larger than the screen shrinks
        {1920, 1080, 641, 481, {240, 0, 1679, 1080}},  // width rounded down, never past the area
        // Nothing to fit: the whole area.
        {1024, 768, 0, 480, {0, 0, 1024, 768}},
        {0, 768, 640, 480, {0, 0, 0, 768}},
    };
    for (const Case& c : cases) {
        const IntRect r = FitPictureInArea(c.areaW, c.areaH, c.pictureW, c.pictureH);
        EXPECT_EQ(r, c.expected) << c.pictureW << " x " << c.pictureH << " in " << c.areaW << " x " << c.areaH
                                 << ": got " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
}
