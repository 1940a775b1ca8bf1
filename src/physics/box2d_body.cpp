/*
 * Carries out the adapter's body calls on the library body behind each b2Body, refusing bad
 * numbers with an error text before the library, which asserts on many of them, sees them. Shape,
 * mass and transform changes are also refused while the world is locked; velocities, forces and
 * damping have no such gate. The adapter keeps its own shape list, the last applied mass and a
 * sleep flag for static bodies, because the library recomputes or drops these. SetMass and
 * SetMassFromShapes both end in ApplyMass, which switches the body between static and dynamic, and
 * DestroyShape writes the remembered mass back.
 */
#include "physics/box2d_internal.h"  // first: it tames the library's macros
#include "physics/polygon_geometry.h"

namespace phys {

namespace {

::b2Body* Lib(const b2Body* body) { return WorldAccess::Body(body); }

// Runs before anything is allocated, so a refused definition leaves the body untouched. The type
// tag alone decides the downcast, so a definition must really be the struct its type names.
bool ValidShapeDef(const b2ShapeDef& def) {
    if (!b2IsValid(def.friction) || def.friction < 0.0f || !b2IsValid(def.restitution) || def.restitution < 0.0f ||
        !b2IsValid(def.density) || def.density < 0.0f) {
        SetPhysicsError("CreateShape: friction, restitution and density must be finite and at least 0");
        return false;
    }
    if (def.type == e_circleShape) {
        const auto& circle = static_cast<const b2CircleDef&>(def);
        if (!circle.localPosition.IsValid() || !b2IsValid(circle.radius) || circle.radius <= 0.0f) {
            SetPhysicsError("CreateShape: a circle needs a finite position and a positive radius");
            return false;
        }
        return true;
    }
    if (def.type == e_polygonShape) {
        const auto& polygon = static_cast<const b2PolygonDef&>(def);
        const PolygonCheck check = CheckPolygonBasics(polygon.vertices, polygon.vertexCount);
        if (check != POLYGON_OK) {
            SetPhysicsError(PolygonCheckText(check));
            return false;
        }
        return true;
    }
    SetPhysicsError("CreateShape: unknown shape type");
    return false;
}

}  // namespace

// Takes only the user data, the rotation lock and the sleep state from the definition. The applied
// mass starts at 0 whatever massData says, until ApplyMass runs.
b2Body::b2Body(b2World* world, void* body, const b2BodyDef& def)
    : world_(world), body_(body), userData_(def.userData), fixedRotation_(def.fixedRotation), sleepFlag_(def.isSleeping) {}

// The operation argument is the whole error text, recorded as it stands, so pass a constant. The
// lock also holds while a listener or filter callback runs, even outside a step.
bool b2Body::Locked(const char* operation) const {
    if (!WorldAccess::Impl(world_).Locked()) return false;
    SetPhysicsError(operation);
    return true;
}

b2Shape* b2Body::CreateShape(b2ShapeDef* def) {
    if (def == nullptr) {
        SetPhysicsError("CreateShape: no definition");
        return nullptr;
    }
    if (Locked("CreateShape: the world is locked") || !ValidShapeDef(*def)) return nullptr;

    ::b2FixtureDef fd;
    fd.friction = def->friction;
    fd.restitution = def->restitution;
    // With density 0 the library skips its mass recomputation in CreateFixture, so nothing has to
    // be restored here as it is in DestroyShape.
    fd.density = 0.0f;  // the mass comes from SetMass and SetMassFromShapes only
    fd.isSensor = def->isSensor;
    fd.filter.categoryBits = def->filter.categoryBits;
    fd.filter.maskBits = def->filter.maskBits;
    fd.filter.groupIndex = def->filter.groupIndex;

    // Both library shapes are declared out here because fd.shape only points at one of them, which
    // must live until CreateFixture has cloned it.
    b2Shape* shape = nullptr;
    ::b2CircleShape circle;
    ::b2PolygonShape polygon;
    if (def->type == e_circleShape) {
        auto* made = new b2CircleShape(this, static_cast<const b2CircleDef&>(*def));
        circle.m_p = ToLib(made->GetLocalPosition());
        circle.m_radius = made->GetRadius();
        fd.shape = &circle;
        shape = made;
    } else {
        auto* made = new b2PolygonShape(this, static_cast<const b2PolygonDef&>(*def));
        // Written directly: the library's Set would build a hull and reorder the vertices.
        polygon.m_count = made->GetVertexCount();
        for (int i = 0; i < made->GetVertexCount(); ++i) {
            polygon.m_vertices[i] = ToLib(made->GetVertices()[i]);
            polygon.m_normals[i] = ToLib(made->GetNormals()[i]);
        }
        polygon.m_centroid = ToLib(made->GetCentroid());
        fd.shape = &polygon;
        shape = made;
    }
    // This is the way back from a library fixture to the adapter's shape: WorldImpl::ShapeOf reads
    // it in the filter and contact callbacks. It must be set before CreateFixture so that the
    // fixture never exists without it.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(shape);
    shape->fixture_ = Lib(this)->CreateFixture(&fd);
    shape->next_ = shapeList_;
    shapeList_ = shape;
    return shape;
}

bool b2Body::DestroyShape(b2Shape* shape) {
    // The owner check also guards the unlinking below, which searches this body's list only.
    if (shape == nullptr || shape->body_ != this) {
        SetPhysicsError("DestroyShape: the shape is not on this body");
        return false;
    }
    if (Locked("DestroyShape: the world is locked")) return false;
    // The fixture goes first, while the adapter's shape is still alive: the Remove reports hand
    // that shape to the listener, so deleting it earlier would leave them a dangling pointer.
    Lib(this)->DestroyFixture(WorldAccess::Fixture(shape));  // reports the Removes of its touching contacts
    // The library recomputes the mass from the (zero) fixture densities; keep ours.
    if (Lib(this)->GetType() == ::b2_dynamicBody) {
        ::b2MassData md;
        md.mass = appliedMass_;
        md.center = ToLib(appliedCenter_);
        md.I = appliedOriginInertia_;
        Lib(this)->SetMassData(&md);
    }
    // Walks the links rather than the shapes, so removing the first shape needs no special case:
    // link then points at shapeList_ itself.
    for (b2Shape** link = &shapeList_; *link; link = &(*link)->next_) {
        if (*link == shape) {
            *link = shape->next_;
            break;
        }
    }
    world_->DeleteShape(shape);
    return true;
}

// Expects values its callers have already checked, with the inertia about the body origin.
// Changing the type makes the library drop the body's contacts, so a listener can receive Removes
// from inside a mass change.
void b2Body::ApplyMass(float mass, const b2Vec2& center, float originInertia) {
    if (mass > 0.0f) {
        // The type must change before SetMassData, which the library ignores for a body that is
        // not dynamic. The type change also wakes the body, so the sleep state kept while it was
        // static is put back afterwards.
        if (Lib(this)->GetType() != ::b2_dynamicBody) {
            Lib(this)->SetType(::b2_dynamicBody);
            Lib(this)->SetAwake(!sleepFlag_);
        }
        ::b2MassData md;
        md.mass = mass;
        md.center = ToLib(center);
        md.I = originInertia;
        Lib(this)->SetMassData(&md);
        // Remembered for DestroyShape, which has to undo the library's own recomputation.
        appliedMass_ = mass;
        appliedCenter_ = center;
        appliedOriginInertia_ = originInertia;
    } else {
        if (Lib(this)->GetType() != ::b2_staticBody) {
            // Read before the type change, while the library still tracks this body's sleep; from
            // then on IsSleeping answers from the flag.
            sleepFlag_ = !Lib(this)->IsAwake();
            Lib(this)->SetType(::b2_staticBody);
        }
        appliedMass_ = 0.0f;
        appliedCenter_.SetZero();
        appliedOriginInertia_ = 0.0f;
    }
}

// The library takes the inertia about the body origin and subtracts m |c|^2 again, asserting a
// positive result: check that the same arithmetic stays positive.
static bool OriginInertia(float mass, const b2Vec2& center, float centerInertia, bool fixedRotation, float* result) {
    *result = 0.0f;
    // No inertia to convert: the result stays 0 and the call succeeds, which leaves the body
    // without rotational inertia.
    if (centerInertia <= 0.0f || fixedRotation || mass <= 0.0f) return true;
    // With mass 2, centre (3, 0) and inertia 4 the origin value is 4 + 2 * 9 = 22, and 22 - 18
    // gives 4 back. With mass 1, centre (10000, 0) and inertia 1, single precision rounds
    // 100000001 to 100000000, the difference is 0 and the mass is refused.
    const float origin = centerInertia + mass * b2Dot(center, center);
    if (!(origin - mass * b2Dot(center, center) > 0.0f)) return false;
    *result = origin;
    return true;
}

bool b2Body::SetMass(const b2MassData* massData) {
    if (massData == nullptr || !b2IsValid(massData->mass) || !massData->center.IsValid() || !b2IsValid(massData->I) ||
        massData->mass < 0.0f || massData->I < 0.0f) {
        SetPhysicsError("SetMass: mass, centre and inertia must be finite and not negative");
        return false;
    }
    if (Locked("SetMass: the world is locked")) return false;
    float originInertia = 0.0f;
    // Decided before ApplyMass writes anything, so a refusal leaves type, mass and sleep state as
    // they were.
    if (!OriginInertia(massData->mass, massData->center, massData->I, fixedRotation_, &originInertia)) {
        SetPhysicsError("SetMass: the inertia is too small for the centre's distance from the origin");
        return false;
    }
    ApplyMass(massData->mass, massData->center, originInertia);
    return true;
}

bool b2Body::SetMassFromShapes() {
    if (Locked("SetMassFromShapes: the world is locked")) return false;
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    for (b2Shape* s = shapeList_; s; s = s->next_) {
        if (s->GetDensity() == 0.0f) continue;  // adds nothing, whatever its outline
        b2MassData md;
        if (!s->ComputeMass(&md)) {
            SetPhysicsError("SetMassFromShapes: a shape with density has no area");
            return false;
        }
        // The centre is summed weighted by mass and divided once at the end: masses 1 at (0, 0)
        // and 3 at (4, 0) sum to (12, 0), and 12 / 4 puts the centre at x = 3. The inertias can
        // simply be added because each one is about the body origin.
        mass += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    // Finite shapes can still overflow in the sums. The negated comparison also catches NaN, which
    // fails every ordering test.
    if (!(mass >= 0.0f) || !b2IsValid(mass) || !center.IsValid() || !b2IsValid(inertia)) {
        SetPhysicsError("SetMassFromShapes: the shapes give no valid mass");
        return false;
    }
    if (mass > 0.0f) center *= 1.0f / mass;
    float originInertia = 0.0f;
    // The sum is already about the origin, so it needs no shift as in SetMass, only the test that
    // the library's subtraction leaves it positive. A body with fixed rotation skips the test and
    // gets 0.
    if (mass > 0.0f && inertia > 0.0f && !fixedRotation_) {
        if (!(inertia - mass * b2Dot(center, center) > 0.0f)) {
            SetPhysicsError("SetMassFromShapes: the shapes give no positive inertia");
            return false;
        }
        originInertia = inertia;
    }
    ApplyMass(mass, center, originInertia);
    return true;
}

bool b2Body::SetXForm(const b2Vec2& position, float angle) {
    if (!position.IsValid() || !b2IsValid(angle)) {
        SetPhysicsError("SetXForm: position and angle must be finite");
        return false;
    }
    if (Locked("SetXForm: the world is locked")) return false;
    Lib(this)->SetTransform(ToLib(position), angle);
    return true;
}

b2XForm b2Body::GetXForm() const { return FromLib(Lib(this)->GetTransform()); }
b2Vec2 b2Body::GetPosition() const { return FromLib(Lib(this)->GetPosition()); }
float b2Body::GetAngle() const { return Lib(this)->GetAngle(); }
b2Vec2 b2Body::GetWorldCenter() const { return FromLib(Lib(this)->GetWorldCenter()); }
b2Vec2 b2Body::GetLocalCenter() const { return FromLib(Lib(this)->GetLocalCenter()); }

// A refused value keeps the old velocity, and only the error text tells the caller. The library
// ignores the call for a static body and wakes a sleeping one when the velocity is not zero.
void b2Body::SetLinearVelocity(const b2Vec2& v) {
    if (!v.IsValid()) {
        SetPhysicsError("SetLinearVelocity: not finite");
        return;
    }
    Lib(this)->SetLinearVelocity(ToLib(v));
}

b2Vec2 b2Body::GetLinearVelocity() const { return FromLib(Lib(this)->GetLinearVelocity()); }

void b2Body::SetAngularVelocity(float omega) {
    if (!b2IsValid(omega)) {
        SetPhysicsError("SetAngularVelocity: not finite");
        return;
    }
    Lib(this)->SetAngularVelocity(omega);
}

float b2Body::GetAngularVelocity() const { return Lib(this)->GetAngularVelocity(); }

void b2Body::ApplyForce(const b2Vec2& force, const b2Vec2& point) {
    if (!force.IsValid() || !point.IsValid()) {
        SetPhysicsError("ApplyForce: not finite");
        return;
    }
    Lib(this)->ApplyForce(ToLib(force), ToLib(point), true);
}

void b2Body::ApplyTorque(float torque) {
    if (!b2IsValid(torque)) {
        SetPhysicsError("ApplyTorque: not finite");
        return;
    }
    Lib(this)->ApplyTorque(torque, true);
}

// Changes the velocity at once, whereas ApplyForce accumulates until the next step integrates it.
// Off the centre of mass it also changes the spin.
void b2Body::ApplyImpulse(const b2Vec2& impulse, const b2Vec2& point) {
    if (!impulse.IsValid() || !point.IsValid()) {
        SetPhysicsError("ApplyImpulse: not finite");
        return;
    }
    Lib(this)->ApplyLinearImpulse(ToLib(impulse), ToLib(point), true);
}

bool b2Body::SetLinearDamping(float damping) {
    if (!b2IsValid(damping) || damping < 0.0f) {
        SetPhysicsError("SetLinearDamping: must be finite and at least 0");
        return false;
    }
    Lib(this)->SetLinearDamping(damping);
    return true;
}

bool b2Body::SetAngularDamping(float damping) {
    if (!b2IsValid(damping) || damping < 0.0f) {
        SetPhysicsError("SetAngularDamping: must be finite and at least 0");
        return false;
    }
    Lib(this)->SetAngularDamping(damping);
    return true;
}

float b2Body::GetLinearDamping() const { return Lib(this)->GetLinearDamping(); }
float b2Body::GetAngularDamping() const { return Lib(this)->GetAngularDamping(); }

float b2Body::GetMass() const { return Lib(this)->GetMass(); }

// The library returns the inertia about the body origin, so the mass times squared centre distance
// is taken off again: 22 with mass 2 and centre (3, 0) gives 22 - 18 = 4, the value SetMass was
// given.
float b2Body::GetInertia() const {
    if (Lib(this)->GetType() == ::b2_staticBody) return 0.0f;
    const ::b2Vec2 c = Lib(this)->GetLocalCenter();
    return Lib(this)->GetInertia() - Lib(this)->GetMass() * ::b2Dot(c, c);
}

b2Vec2 b2Body::GetLinearVelocityFromWorldPoint(const b2Vec2& worldPoint) const {
    return FromLib(Lib(this)->GetLinearVelocityFromWorldPoint(ToLib(worldPoint)));
}

bool b2Body::IsBullet() const { return Lib(this)->IsBullet(); }
void b2Body::SetBullet(bool flag) { Lib(this)->SetBullet(flag); }
bool b2Body::IsStatic() const { return Lib(this)->GetType() == ::b2_staticBody; }

bool b2Body::IsSleeping() const { return IsStatic() ? sleepFlag_ : !Lib(this)->IsAwake(); }
// Forbidding sleep also wakes a dynamic body; the flag kept for a static one is not touched.
void b2Body::AllowSleeping(bool flag) { Lib(this)->SetSleepingAllowed(flag); }

// A static body only notes the wish, which ApplyMass applies once the body gets mass.
void b2Body::WakeUp() {
    if (IsStatic())
        sleepFlag_ = false;
    else
        Lib(this)->SetAwake(true);
}

// For a dynamic body the library also clears velocities and pending forces, so waking it later
// does not resume the motion.
void b2Body::PutToSleep() {
    if (IsStatic())
        sleepFlag_ = true;
    else
        Lib(this)->SetAwake(false);
}

}  // namespace phys
