#pragma once

// What the physics world reports to the game: contact points and the contact filter, and the
// shapes and joints that go away with their body.

#include "physics/box2d_shape.h"

namespace phys {

class b2Joint;

// The feature pair a contact point belongs to; equal keys across steps mean the same point.
union b2ContactID {
    struct Features {
        uint8 referenceEdge;
        uint8 incidentEdge;
        uint8 incidentVertex;
        uint8 flip;
    } features;
    uint32 key;
};

// One point of a contact between two shapes.
struct b2ContactPoint {
    b2Shape* shape1 = nullptr;
    b2Shape* shape2 = nullptr;
    b2Vec2 position;   // world point, metres
    b2Vec2 velocity;   // velocity of the point on shape2's body minus shape1's, before the solve
    b2Vec2 normal;     // unit normal from shape1 to shape2
    float separation = 0.0f;  // negative while the shapes overlap
    float friction = 0.0f;
    float restitution = 0.0f;
    b2ContactID id{};
};

// Receives every contact point as Add (first step it exists), Persist (every later step while it
// lasts and the bodies are awake) or Remove (it ended, its shapes stopped touching, a filter
// now rejects the pair, or a body or shape was destroyed). Sensors report points too. A
// callback must not create, change the mass of, move or destroy bodies, shapes or joints: such
// calls are refused while a callback runs.
class b2ContactListener {
public:
    virtual ~b2ContactListener() = default;
    virtual void Add(const b2ContactPoint* point) { (void)point; }
    virtual void Persist(const b2ContactPoint* point) { (void)point; }
    virtual void Remove(const b2ContactPoint* point) { (void)point; }
};

// Decides whether two shapes may touch. The default applies the groups, categories and masks.
class b2ContactFilter {
public:
    virtual ~b2ContactFilter() = default;
    virtual bool ShouldCollide(b2Shape* shape1, b2Shape* shape2);
};

// Told about joints and shapes that are about to be deleted: the joints of a destroyed body, and
// every destroyed shape (with its body or on its own), after the Removes of its contacts.
class b2DestructionListener {
public:
    virtual ~b2DestructionListener() = default;
    virtual void SayGoodbye(b2Joint* joint) { (void)joint; }
    virtual void SayGoodbye(b2Shape* shape) { (void)shape; }
};

}  // namespace phys
