// b2PolygonShape::ResetVertices: what validation refuses, and that a refusal changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics/polygon_geometry.h"
#include "physics_test_util.h"

using namespace physics_test;

namespace {

// Holds copies, since the shape's own arrays may be overwritten by the call under test.
struct Snapshot {
    int count;
    b2Vec2 vertices[b2_maxPolygonVertices];
    b2Vec2 normals[b2_maxPolygonVertices];
    b2Vec2 centroid;
};

Snapshot Take(const b2PolygonShape& s) {
    Snapshot snap{};
    snap.count = s.GetVertexCount();
    // Only the vertices in use are copied. Their count must not exceed b2_maxPolygonVertices, the
    // size of the arrays.
    std::memcpy(snap.vertices, s.GetVertices(), sizeof(b2Vec2) * static_cast<size_t>(snap.count));
    std::memcpy(snap.normals, s.GetNormals(), sizeof(b2Vec2) * static_cast<size_t>(snap.count));
    snap.centroid = s.GetCentroid();
    return snap;
}

// Compares the bytes of the whole struct, including the slots past count, which stay as Take's
// initialisation left them. This is stricter than comparing floats, as 0 and -0 differ here.
bool Same(const Snapshot& a, const Snapshot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ResetVertices, ValidationTable) {
    using V = std::vector<b2Vec2>;
    struct Row {
        const char* name;
        V vertices;
        // An explicit count lets a row pass fewer vertices than it lists, as the count 2 row does
        // with the square.
        int count;  // -1: the vector's size
        bool validatedResult;
        bool unvalidatedResult;
    };
    const V square = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)};
    // Validation refuses a wrong direction, collinear or repeated vertices and a shape that is too
    // small; the centre of the 0.05 m square is only 0.025 m from its sides. Without validation
    // all of these are accepted, but the two bad counts are refused either way.
    const std::vector<Row> rows = {
        {"unit square in Box2D's counter-clockwise order", square, -1, true, true},
        {"the same square in the opposite order", {b2Vec2(0, 0), b2Vec2(0, 1), b2Vec2(1, 1), b2Vec2(1, 0)}, -1,
         false, true},
        {"a fifth vertex in the middle of a side",
         {b2Vec2(0, 0), b2Vec2(0.5f, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)}, -1, false, true},
        {"a 0.05 m square has no room for its core",
         {b2Vec2(0, 0), b2Vec2(0.05f, 0), b2Vec2(0.05f, 0.05f), b2Vec2(0, 0.05f)}, -1, false, true},
        {"two equal consecutive vertices", {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)},
         -1, false, true},
        {"count 2", square, 2, false, false},
        {"count 9",
         {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0.2f), b2Vec2(3, 1), b2Vec2(3, 2), b2Vec2(2, 3), b2Vec2(1, 3),
          b2Vec2(0, 2), b2Vec2(-0.5f, 1)},
         -1, false, false},
    };
    for (const Row& row : rows) {
        for (bool validate : {true, false}) {
            // Each case gets its own world, so an accepted odd polygon cannot affect the next one.
            TestWorld t;
            // No row describes this 4 x 2 m box, so a refused call that still wrote something
            // would show up in the comparison.
            b2Body* body = StaticBox(t.world, 0.0f, 0.0f, 2.0f, 1.0f);
            auto* shape = static_cast<b2PolygonShape*>(body->GetShapeList());
            const Snapshot before = Take(*shape);
            const int count = row.count < 0 ? static_cast<int>(row.vertices.size()) : row.count;
            const bool result = shape->ResetVertices(row.vertices.data(), count, validate);
            EXPECT_EQ(result, validate ? row.validatedResult : row.unvalidatedResult)
                << row.name << (validate ? " (validated)" : "");
            if (!result) {
                EXPECT_TRUE(Same(before, Take(*shape))) << row.name << ": a refusal must change nothing";
            } else {
                // Fatal on failure, because the loop below relies on the count when it reads the
                // vertices.
                ASSERT_EQ(shape->GetVertexCount(), count) << row.name;
                // Vertices must be stored as given, in the same order and from the same starting
                // corner.
                for (int i = 0; i < count; ++i) EXPECT_EQ(shape->GetVertices()[i], row.vertices[i]) << row.name;
            }
            t.world.Step(1.0f / 60.0f, 10, 10);  // whatever was accepted, the world goes on
        }
    }
}

TEST(ResetVertices, RepeatedVertexWithoutValidationGetsAZeroNormal) {
    TestWorld t;
    b2Body* body = StaticBox(t.world, 0.0f, 0.0f, 1.0f, 1.0f);
    auto* shape = static_cast<b2PolygonShape*>(body->GetShapeList());
    const b2Vec2 v[5] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)};
    // Validation has to be off, since it refuses repeated vertices.
    ASSERT_TRUE(shape->ResetVertices(v, 5, false));
    // Edge 1 runs from (1, 0) to (1, 0) and has no length, so it has no direction to normalise;
    // the result must be a plain zero and not a NaN.
    EXPECT_EQ(shape->GetNormals()[1], b2Vec2(0.0f, 0.0f));
    // Its neighbour, the edge from (0, 0) to (1, 0), still gets its outward normal.
    EXPECT_NEAR(shape->GetNormals()[0].y, -1.0f, 1e-6f);
}

TEST(ResetVertices, StartingAtAnotherCornerKeepsTheOutlineAndCentroid) {
    TestWorld t;
    b2Body* body = StaticBox(t.world, 0.0f, 0.0f, 0.6f, 0.2f);
    auto* shape = static_cast<b2PolygonShape*>(body->GetShapeList());
    const b2Vec2 centroid = shape->GetCentroid();
    b2Vec2 turned[4];
    // Shifting by two starts at the opposite corner but keeps the direction around the outline, so
    // validation still accepts it. The vertices are copied first because the call replaces the
    // shape's own array.
    for (int i = 0; i < 4; ++i) turned[i] = shape->GetVertices()[(i + 2) % 4];
    ASSERT_TRUE(shape->ResetVertices(turned, 4, true));
    EXPECT_EQ(shape->GetVertices()[0], turned[0]);
    EXPECT_NEAR(shape->GetCentroid().x, centroid.x, 1e-6f);
    EXPECT_NEAR(shape->GetCentroid().y, centroid.y, 1e-6f);
    // The same outline: a point inside still tests inside, one outside still outside.
    EXPECT_TRUE(shape->TestPoint(body->GetXForm(), b2Vec2(0.5f, 0.1f)));
    // The half width is 0.6, so x 0.5 is inside and 0.7 outside, both at a y within the half
    // height of 0.2.
    EXPECT_FALSE(shape->TestPoint(body->GetXForm(), b2Vec2(0.7f, 0.1f)));
}

TEST(ResetVertices, KeepsMassFilterAndUserData) {
    TestWorld t;
    b2Body* body = DynamicBox(t.world, 0.0f, 0.0f, 0.5f, 0.5f, 2.0f);
    b2Shape* shape = body->GetShapeList();
    b2FilterData filter;
    filter.categoryBits = 0x4000;
    filter.maskBits = 0xFFFD;
    filter.groupIndex = -2;
    shape->SetFilterData(filter);
    int tag = 0;
    shape->SetUserData(&tag);
    // The 1 x 1 m box at density 2 weighs 2 kg.
    const float mass = body->GetMass();
    const b2Vec2 v[3] = {b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.0f, 0.5f)};
    ASSERT_TRUE(static_cast<b2PolygonShape*>(shape)->ResetVertices(v, 3, true));
    // The triangle has half the box's area and would weigh 1 kg, so an unchanged mass shows that
    // nothing was recomputed. A caller who wants the new outline to count must set the mass again.
    EXPECT_EQ(body->GetMass(), mass);
    EXPECT_EQ(shape->GetFilterData().maskBits, 0xFFFD);
    EXPECT_EQ(shape->GetFilterData().groupIndex, -2);
    EXPECT_EQ(shape->GetUserData(), &tag);
    // The shape is changed in place, so pointers to it held elsewhere stay valid.
    EXPECT_EQ(body->GetShapeList(), shape);
}
