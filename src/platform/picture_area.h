#pragma once

#include "platform/rect.h"

// Where a picture of `pictureWidth` x `pictureHeight` pixels shows in an area of `areaWidth` x
// `areaHeight`: as large as fits with its shape kept, centred, rows counted from the area's top.
// The rest of the area is bars. Without a picture size, or in an empty area, the whole area.
IntRect FitPictureInArea(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
