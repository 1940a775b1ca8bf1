/*
 * Checks the light and shadow geometry with plain numbers, without a window or a device. Tables of
 * lights, occluders and points go through ComputeLightColorAt, which has to combine falloff,
 * saturation and shadowing into one packed colour. The later tests take the geometry on its own:
 * the shadow strip, the crossing of segments, the overlap with a rectangle and the transform of an
 * occluder. One 10 by 10 square serves the shadow, overlap and transform tests, so expected values
 * can be worked out by hand.
 */
#include "render/light.h"

#include <gtest/gtest.h>

namespace {

// Edge i runs from vertex i to the next one: edge 0 lies at y = 0, edge 1 at x = 10, edge 2 at y =
// 10 and edge 3 at x = 0. The strip tests depend on this order.
const Vector2 kSquare[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Keeps the pointer and copies no points, so the array must hold four vertices and outlive the
// occluder.
Occluder SquareOccluder(const Vector2* vertices, bool castsShadow, bool active = true) {
    Occluder occluder;
    occluder.vertices = vertices;
    occluder.vertexCount = 4;
    occluder.castsShadow = castsShadow;
    occluder.active = active;
    return occluder;
}

}  // namespace

// The expected colours fit a linear falloff of 1 - distance / radius. At distance 25 of 100, white
// keeps 0.75 * 255 = 191.25, which gives 0xBF; at distance 30, blue keeps 178.5, which gives 0xB3.
struct LightColorCase {
    const char* label;
    std::vector<Light> lights;
    std::vector<Occluder> occluders;
    Vector2 point;
    // Zero in all four bytes, alpha included, when no light reaches the point; the lit cases have
    // alpha 0xFF.
    uint32_t expected;
};

class LightColorAt : public testing::TestWithParam<LightColorCase> {};

TEST_P(LightColorAt, SumsTheLightsThatReachThePoint) {
    const LightColorCase& c = GetParam();
    LightList lights;
    // The lists own their elements through unique_ptr and the parameter is const, so each test run
    // works on copies.
    for (const Light& light : c.lights) lights.push_back(std::make_unique<Light>(light));
    OccluderList occluders;
    for (const Occluder& occluder : c.occluders) occluders.push_back(std::make_unique<Occluder>(occluder));
    EXPECT_EQ(ComputeLightColorAt(lights, occluders, c.point.x, c.point.y), c.expected)
        << std::hex << ComputeLightColorAt(lights, occluders, c.point.x, c.point.y);
}

// A light at (5, -20) over the square block: (5, 30) lies in the block's shadow, (30, 5) does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LightColorAt,
    testing::Values(
        LightColorCase{"AtTheLight", {{100, 100, 50, 0xFF336699, 1}}, {}, {100, 100}, 0xFF336699},
        LightColorCase{"TwoHalfLights", {{0, 0, 100, 0xFFFF0000, 1}, {100, 0, 100, 0xFF0000FF, 1}}, {}, {50, 0},
                       0xFF800080},
        LightColorCase{"BeyondEveryRadius", {{0, 0, 100, 0xFFFFFFFF, 1}}, {}, {0, 200}, 0x00000000},
        LightColorCase{"ExactlyAtTheRadius", {{0, 0, 100, 0xFFFFFFFF, 1}}, {}, {100, 0}, 0x00000000},
        LightColorCase{"NoLights", {}, {}, {0, 0}, 0x00000000},
        LightColorCase{"SaturatesAtWhite", {{0, 0, 100, 0xFFFFFFFF, 1}, {0, 0, 100, 0xFFFFFFFF, 1}}, {}, {0, 0},
                       0xFFFFFFFF},
        LightColorCase{"InTheShadow", {{5, -20, 100, 0xFFFFFFFF, 1}}, {SquareOccluder(kSquare, true)}, {5, 30},
                       0x00000000},
        LightColorCase{"BesideTheShadow", {{5, -20, 100, 0xFFFFFFFF, 1}}, {SquareOccluder(kSquare, true)}, {30, -20},
                       0xFFBFBFBF},
        LightColorCase{"BlockThatCastsNoShadow", {{5, -20, 100, 0xFFFFFFFF, 1}}, {SquareOccluder(kSquare, false)},
                       {5, 30}, 0xFF808080},
        LightColorCase{"InactiveOccluder", {{5, -20, 100, 0xFFFFFFFF, 1}}, {SquareOccluder(kSquare, true, false)},
                       {5, 30}, 0xFF808080},
        LightColorCase{"ShadowOfOneOfTwo", {{5, -20, 100, 0xFFFF0000, 1}, {5, 60, 100, 0xFF0000FF, 1}},
                       {SquareOccluder(kSquare, true)}, {5, 30}, 0xFF0000B3}),
    [](const testing::TestParamInfo<LightColorCase>& info) { return std::string(info.param.label); });

// From (5, -20) only edge 0 faces the light. The other three edges give 4 chain points, so 8 strip
// vertices and 8 - 2 = 6 triangles, which is the number returned.
TEST(ShadowStrip, SquareLitFromAbove) {
    ColoredVertex out[64];
    ASSERT_EQ(BuildShadowStrip(kSquare, 4, 20.0f, out, 5, -20), 6);
    // The chain along the far side: (10, 0), (10, 10), (0, 10), (0, 0), each with its far copy.
    const Vector2 chain[4] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k].x, chain[k].x) << k;
        EXPECT_FLOAT_EQ(out[2 * k].y, chain[k].y) << k;
        // A far copy is the point plus 20 times its offset from the light: (10, 0) goes to (10 +
        // 20 * 5, 0 + 20 * 20) = (110, 400).
        EXPECT_FLOAT_EQ(out[2 * k + 1].x, chain[k].x + 20 * (chain[k].x - 5)) << k;
        EXPECT_FLOAT_EQ(out[2 * k + 1].y, chain[k].y + 20 * (chain[k].y + 20)) << k;
        EXPECT_EQ(out[2 * k].color, 0xFFFFFFFFu);
        EXPECT_EQ(out[2 * k + 1].z, 0.0f);
    }
}

// From (5, 5) every edge faces away, so there is no lit edge for a chain to start after.
TEST(ShadowStrip, LightInsideHasNoStrip) {
    ColoredVertex out[64];
    EXPECT_EQ(BuildShadowStrip(kSquare, 4, 20.0f, out, 5, 5), 0);
}

TEST(ShadowStrip, ChainAcrossTheFirstEdge) {
    // Lit from below, the far side is edges 3, 0 and 1: the chain wraps past the last vertex.
    ColoredVertex out[64];
    ASSERT_EQ(BuildShadowStrip(kSquare, 4, 1.0f, out, 5, 40), 6);
    // Starts at vertex 3, where the lit edge 2 ends. A walk from vertex 0 that did not wrap would
    // break this chain in two.
    const Vector2 chain[4] = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k].x, chain[k].x) << k;
        EXPECT_FLOAT_EQ(out[2 * k].y, chain[k].y) << k;
    }
}

TEST(ShadowStrip, RefusesCountsOutsideTheBlockRange) {
    ColoredVertex out[64];
    EXPECT_EQ(BuildShadowStrip(kSquare, 2, 1.0f, out, 5, -20), 0);
    const Vector2 many[9] = {};
    EXPECT_EQ(BuildShadowStrip(many, 9, 1.0f, out, 5, -20), 0);
}

struct SegmentCase {
    const char* label;
    Vector2 p, l, a, b;
    bool expected;
};

class Segments : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, Intersect) {
    const SegmentCase& c = GetParam();
    EXPECT_EQ(SegmentsIntersect(c.p, c.l, c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    testing::Values(SegmentCase{"Crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
                    SegmentCase{"TouchingEndPoints", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
                    SegmentCase{"EndOnTheOther", {5, -5}, {5, 0}, {0, 0}, {10, 0}, true},
                    SegmentCase{"ParallelOverlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
                    SegmentCase{"ParallelApart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
                    SegmentCase{"ShortOfTheOther", {5, -5}, {5, -1}, {0, 0}, {10, 0}, false},
                    SegmentCase{"BesideTheOther", {12, -5}, {12, 5}, {0, 0}, {10, 0}, false}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.label); });

// The rectangle is given as left, right, top, bottom. Borders are inclusive: a left side at 10
// still overlaps the square, one at 10.5 does not.
struct OverlapCase {
    const char* label;
    FloatRect rect;
    bool expected;
};

class RectOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(RectOverlap, OfTheBoundingBox) {
    EXPECT_EQ(PolygonOverlapsRect(kSquare, 4, GetParam().rect), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectOverlap,
                         testing::Values(OverlapCase{"Inside", {2, 8, 2, 8}, true},
                                         OverlapCase{"Around", {-5, 15, -5, 15}, true},
                                         OverlapCase{"TouchingRight", {10, 20, 0, 10}, true},
                                         OverlapCase{"TouchingBottom", {0, 10, 10, 20}, true},
                                         OverlapCase{"Right", {10.5f, 20, 0, 10}, false},
                                         OverlapCase{"Left", {-20, -0.5f, 0, 10}, false},
                                         OverlapCase{"Above", {0, 10, -20, -0.01f}, false},
                                         OverlapCase{"Below", {0, 10, 10.01f, 20}, false}),
                         [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.label); });

TEST(Occluder, TransformAppliesTheMatrix) {
    Occluder occluder = SquareOccluder(kSquare, true);
    occluder.transform = MatrixTranslation(100, 50, 0);
    Vector2 out[8];
    ASSERT_EQ(TransformOccluderVertices(occluder, out), 4);
    // Vertex 2 is (10, 10), moved by (100, 50).
    EXPECT_FLOAT_EQ(out[2].x, 110);
    EXPECT_FLOAT_EQ(out[2].y, 60);
}
