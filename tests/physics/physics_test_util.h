#pragma once

// Small builders for physics tests: static and dynamic boxes, circles and a recording listener.

#include <string>
#include <vector>

#include "physics/box2d_world.h"

namespace physics_test {

using namespace phys;

inline b2Body* StaticBox(b2World& world, float x, float y, float hx, float hy, float friction = 0.5f) {
    b2BodyDef bd;
    bd.position.Set(x, y);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.SetAsBox(hx, hy);
    pd.friction = friction;
    body->CreateShape(&pd);
    return body;
}

inline b2Body* DynamicBox(b2World& world, float x, float y, float hx, float hy, float density = 1.0f,
                          float friction = 0.5f) {
    b2BodyDef bd;
    bd.position.Set(x, y);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.SetAsBox(hx, hy);
    pd.density = density;
    pd.friction = friction;
    body->CreateShape(&pd);
    body->SetMassFromShapes();
    return body;
}

// A polygon's area, centroid and inertia about the centroid at density 1, from its triangles
// (computed here independently of the adapter's own polygon code).
struct PolygonProperties {
    float area = 0.0f;
    b2Vec2 centroid;
    float centerInertia = 0.0f;
};

inline PolygonProperties Properties(const std::vector<b2Vec2>& p) {
    double area = 0, cx = 0, cy = 0, originInertia = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const double cross = double(a.x) * b.y - double(b.x) * a.y;
        area += cross / 2;
        cx += (a.x + b.x) * cross / 6;
        cy += (a.y + b.y) * cross / 6;
        originInertia += cross * (a.x * a.x + a.x * b.x + b.x * b.x + a.y * a.y + a.y * b.y + b.y * b.y) / 12;
    }
    PolygonProperties out;
    out.area = float(area);
    out.centroid.Set(float(cx / area), float(cy / area));
    out.centerInertia = float(originInertia - area * (cx * cx + cy * cy) / (area * area));
    return out;
}

struct Event {
    char kind;  // 'A', 'P', 'R'
    b2ContactPoint point;
};

class Recorder : public b2ContactListener {
public:
    void Add(const b2ContactPoint* p) override { events.push_back({'A', *p}); }
    void Persist(const b2ContactPoint* p) override { events.push_back({'P', *p}); }
    void Remove(const b2ContactPoint* p) override { events.push_back({'R', *p}); }

    int Count(char kind, const b2Shape* shape = nullptr) const {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == kind && (!shape || e.point.shape1 == shape || e.point.shape2 == shape);
        return n;
    }
    const Event* First(char kind) const {
        for (const Event& e : events)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    std::vector<Event> events;
};

// A world with the given gravity and a recorder installed.
struct TestWorld {
    explicit TestWorld(b2Vec2 gravity = b2Vec2(0.0f, 10.0f)) : world(Box(), gravity, true) {
        world.SetContactListener(&recorder);
    }
    static b2AABB Box() {
        b2AABB box;
        box.lowerBound.Set(-100.0f, -100.0f);
        box.upperBound.Set(100.0f, 100.0f);
        return box;
    }
    // Steps until the predicate holds, at most `limit` steps; true when it held.
    template <typename F>
    bool StepUntil(F done, int limit = 600, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < limit; ++i) {
            world.Step(dt, 10, 10);
            if (done()) return true;
        }
        return false;
    }
    b2World world;
    Recorder recorder;
};

}  // namespace physics_test
