/*
 * Runs the library's world and keeps a parallel set of adapter objects beside it. Each adapter
 * body and joint made here is a separate object that points to its library half; the two are
 * created and destroyed together, and the adapter's half is linked into a list and counted. Calls
 * that change the set check their input and the lock first and act afterwards. A refused call
 * returns null or false, and LastPhysicsError gives the reason where one was set. Contact
 * callbacks and filtering pass through impl_, which is registered with the library for both.
 */
#include "physics/box2d_internal.h"  // first: it tames the library's macros

namespace phys {

namespace {
// Holds the pointer, not a copy, so a text must outlive its use; the calls here pass string
// literals. One slot serves all worlds, a later error replaces an earlier one, and success does
// not clear it.
const char* g_lastError = "";
}  // namespace

void SetPhysicsError(const char* text) { g_lastError = text; }
const char* LastPhysicsError() { return g_lastError; }
void ClearPhysicsError() { g_lastError = ""; }

b2World::b2World(const b2AABB& worldAABB, const b2Vec2& gravity, bool doSleep) {
    (void)worldAABB;  // the library's world has no bounds
    b2Vec2 g = gravity;
    if (!g.IsValid()) {
        SetPhysicsError("b2World: gravity must be finite");
        // Bad gravity does not stop construction: the world is built with none, and only the error
        // text tells.
        g.SetZero();
    }
    impl_ = std::make_unique<WorldImpl>(g);
    impl_->world.SetAllowSleeping(doSleep);
    impl_->world.SetContactListener(impl_.get());
    impl_->world.SetContactFilter(impl_.get());
    b2BodyDef ground;
    // impl_ must exist by now, because CreateBody asks it for the lock. The ground body joins
    // bodyList_ and bodyCount_ like any other.
    groundBody_ = CreateBody(&ground);
}

b2World::~b2World() {
    // The library world frees its own objects without callbacks; ours go with it.
    while (jointList_) {
        b2Joint* next = jointList_->next_;
        delete jointList_;
        jointList_ = next;
    }
    while (bodyList_) {
        b2Body* next = bodyList_->next_;
        // Shapes go before their body, since the head of their list sits in the body, and each
        // next pointer is read before its owner is deleted. No SayGoodbye is sent when the world
        // itself goes.
        for (b2Shape* s = bodyList_->shapeList_; s;) {
            b2Shape* n = s->next_;
            delete s;
            s = n;
        }
        delete bodyList_;
        bodyList_ = next;
    }
}

void b2World::SetDestructionListener(b2DestructionListener* listener) { impl_->destruction = listener; }
// Null puts the default filter back, so impl_->filter is not null after this call; the two
// listeners are stored as given, null included.
void b2World::SetContactFilter(b2ContactFilter* filter) { impl_->filter = filter ? filter : &impl_->defaultFilter; }
void b2World::SetContactListener(b2ContactListener* listener) { impl_->listener = listener; }
b2ContactFilter* b2World::GetContactFilter() const { return impl_->filter; }
bool b2World::IsLocked() const { return impl_->Locked(); }

void b2World::SetGravity(const b2Vec2& gravity) {
    if (!gravity.IsValid()) {
        SetPhysicsError("SetGravity: not finite");
        return;
    }
    impl_->world.SetGravity(ToLib(gravity));
}

b2Vec2 b2World::GetGravity() const { return FromLib(impl_->world.GetGravity()); }

b2Body* b2World::CreateBody(const b2BodyDef* def) {
    if (def == nullptr) {
        SetPhysicsError("CreateBody: no definition");
        return nullptr;
    }
    if (impl_->Locked()) {
        SetPhysicsError("CreateBody: the world is locked");
        return nullptr;
    }
    if (!def->position.IsValid() || !b2IsValid(def->angle) || !b2IsValid(def->linearDamping) ||
        !b2IsValid(def->angularDamping) || def->linearDamping < 0.0f || def->angularDamping < 0.0f) {
        SetPhysicsError("CreateBody: position, angle and damping must be finite, damping at least 0");
        return nullptr;
    }
    const b2MassData& md = def->massData;
    if (!b2IsValid(md.mass) || !md.center.IsValid() || !b2IsValid(md.I) || md.mass < 0.0f || md.I < 0.0f) {
        SetPhysicsError("CreateBody: mass data must be finite and not negative");
        return nullptr;
    }
    ::b2BodyDef bd;
    bd.type = ::b2_staticBody;
    bd.position = ToLib(def->position);
    bd.angle = def->angle;
    bd.linearDamping = def->linearDamping;
    bd.angularDamping = def->angularDamping;
    bd.allowSleep = def->allowSleep;
    bd.awake = !def->isSleeping;
    bd.fixedRotation = def->fixedRotation;
    bd.bullet = def->isBullet;
    ::b2Body* lib = impl_->world.CreateBody(&bd);
    auto* body = new b2Body(this, lib, *def);
    lib->GetUserData().pointer = reinterpret_cast<uintptr_t>(body);
    // A refused mass undoes both halves before the body is linked, so bodyList_ and bodyCount_
    // never see it.
    if (md.mass > 0.0f && !body->SetMass(&md)) {
        impl_->world.DestroyBody(lib);
        delete body;
        return nullptr;
    }
    body->next_ = bodyList_;
    if (bodyList_) bodyList_->prev_ = body;
    bodyList_ = body;
    ++bodyCount_;
    return body;
}

void b2World::DeleteShape(b2Shape* shape) {
    if (impl_->destruction) {
        ++impl_->callbackDepth;
        // When DestroyBody leads here, the library's fixture is already gone: the listener can
        // read the shape's own copies but must not call what reaches the fixture, and must not
        // keep the pointer.
        impl_->destruction->SayGoodbye(shape);
        --impl_->callbackDepth;
    }
    delete shape;
}

bool b2World::DestroyBody(b2Body* body) {
    if (body == nullptr || body->world_ != this) {
        SetPhysicsError("DestroyBody: not a body of this world");
        return false;
    }
    if (impl_->Locked()) {
        SetPhysicsError("DestroyBody: the world is locked");
        return false;
    }
    // Its joints go with it; the library deletes its own halves.
    for (b2Joint* j = jointList_; j;) {
        b2Joint* next = j->next_;
        if (j->body1_ == body || j->body2_ == body) {
            if (impl_->destruction) {
                ++impl_->callbackDepth;
                // The joint is still linked and its library half still exists during this call;
                // both are gone by the time DestroyBody returns.
                impl_->destruction->SayGoodbye(j);
                --impl_->callbackDepth;
            }
            if (j->prev_) j->prev_->next_ = j->next_;
            if (j->next_) j->next_->prev_ = j->prev_;
            if (j == jointList_) jointList_ = j->next_;
            --jointCount_;
            delete j;
        }
        j = next;
    }
    // The adapter's shapes must still exist for this call, because the contact callbacks it sets
    // off can look them up; they are deleted only afterwards.
    impl_->world.DestroyBody(WorldAccess::Body(body));  // reports the Removes of its touching contacts
    for (b2Shape* s = body->shapeList_; s;) {
        b2Shape* next = s->next_;
        DeleteShape(s);
        s = next;
    }
    if (body->prev_) body->prev_->next_ = body->next_;
    if (body->next_) body->next_->prev_ = body->prev_;
    if (body == bodyList_) bodyList_ = body->next_;
    if (body == groundBody_) groundBody_ = nullptr;
    --bodyCount_;
    delete body;
    return true;
}

b2Joint* b2World::CreateJoint(const b2JointDef* def) {
    if (def == nullptr || def->type != e_revoluteJoint) {
        SetPhysicsError("CreateJoint: only revolute joints are made");
        return nullptr;
    }
    if (impl_->Locked()) {
        SetPhysicsError("CreateJoint: the world is locked");
        return nullptr;
    }
    // The cast rests on the type tag checked above, which b2RevoluteJointDef's constructor sets.
    const auto& rd = static_cast<const b2RevoluteJointDef&>(*def);
    if (rd.body1 == nullptr || rd.body2 == nullptr || rd.body1 == rd.body2 || rd.body1->world_ != this ||
        rd.body2->world_ != this) {
        SetPhysicsError("CreateJoint: needs two different bodies of this world");
        return nullptr;
    }
    // The angles must be in order even when enableLimit is false; equal ones pass.
    if (!rd.localAnchor1.IsValid() || !rd.localAnchor2.IsValid() || !b2IsValid(rd.referenceAngle) ||
        !b2IsValid(rd.lowerAngle) || !b2IsValid(rd.upperAngle) || rd.lowerAngle > rd.upperAngle ||
        !b2IsValid(rd.motorSpeed) || !b2IsValid(rd.maxMotorTorque) || rd.maxMotorTorque < 0.0f) {
        SetPhysicsError("CreateJoint: anchors, angles and motor values must be finite, lower not above upper");
        return nullptr;
    }
    ::b2RevoluteJointDef jd;
    jd.bodyA = WorldAccess::Body(rd.body1);
    jd.bodyB = WorldAccess::Body(rd.body2);
    jd.collideConnected = rd.collideConnected;
    jd.localAnchorA = ToLib(rd.localAnchor1);
    jd.localAnchorB = ToLib(rd.localAnchor2);
    jd.referenceAngle = rd.referenceAngle;
    jd.enableLimit = rd.enableLimit;
    jd.lowerAngle = rd.lowerAngle;
    jd.upperAngle = rd.upperAngle;
    jd.enableMotor = rd.enableMotor;
    jd.motorSpeed = rd.motorSpeed;
    jd.maxMotorTorque = rd.maxMotorTorque;
    auto* lib = static_cast<::b2RevoluteJoint*>(impl_->world.CreateJoint(&jd));
    auto* joint = new b2RevoluteJoint(rd, lib);
    joint->next_ = jointList_;
    if (jointList_) jointList_->prev_ = joint;
    jointList_ = joint;
    ++jointCount_;
    return joint;
}

bool b2World::DestroyJoint(b2Joint* joint) {
    if (joint == nullptr) return false;
    if (impl_->Locked()) {
        SetPhysicsError("DestroyJoint: the world is locked");
        return false;
    }
    bool found = false;
    // Compares addresses without reading through joint, so a pointer that is not in the list is
    // never followed.
    for (b2Joint* j = jointList_; j && !found; j = j->next_) found = j == joint;
    if (!found) {
        SetPhysicsError("DestroyJoint: not a joint of this world");
        return false;
    }
    // The library half goes first, while joint still holds the pointer to it. Unlike in
    // DestroyBody, no SayGoodbye is sent.
    impl_->world.DestroyJoint(WorldAccess::Joint(static_cast<b2RevoluteJoint*>(joint)));
    if (joint->prev_) joint->prev_->next_ = joint->next_;
    if (joint->next_) joint->next_->prev_ = joint->prev_;
    if (joint == jointList_) jointList_ = joint->next_;
    --jointCount_;
    delete joint;
    return true;
}

bool b2World::Step(float timeStep, int velocityIterations, int positionIterations) {
    if (!b2IsValid(timeStep) || timeStep < 0.0f || velocityIterations < 0 || positionIterations < 0) {
        SetPhysicsError("Step: the time step must be finite and not negative, iterations not negative");
        return false;
    }
    if (impl_->Locked()) {
        SetPhysicsError("Step: the world is locked");
        return false;
    }
    // Runs while the bodies still stand where the last step or the game left them, before the
    // library moves them.
    impl_->UpdateSensorContacts();
    impl_->world.Step(timeStep, velocityIterations, positionIterations);
    return true;
}

int32 b2World::Query(const b2AABB& aabb, b2Shape** shapes, int32 maxCount) {
    if (shapes == nullptr || maxCount <= 0) return 0;
    if (!aabb.lowerBound.IsValid() || !aabb.upperBound.IsValid()) {
        SetPhysicsError("Query: the box must be finite");
        return 0;
    }
    struct Collector final : ::b2QueryCallback {
        bool ReportFixture(::b2Fixture* fixture) override {
            b2Shape* shape = WorldImpl::ShapeOf(fixture);
            b2AABB tight;
            // The library matches its enlarged broad-phase boxes, which can report a shape that is
            // only near, so the tight bounds are tested again.
            shape->ComputeAABB(&tight, shape->GetBody()->GetXForm());
            if (b2TestOverlap(tight, box)) out[count++] = shape;
            // False stops the search once the array is full, which also keeps out[count] in range.
            // With max = 2 the second match is stored, count becomes 2 and the search ends, so a
            // result equal to maxCount can mean that more shapes were there.
            return count < max;
        }
        b2AABB box;
        b2Shape** out = nullptr;
        int32 count = 0;
        int32 max = 0;
    } collector;
    collector.box = aabb;
    collector.out = shapes;
    collector.max = maxCount;
    ::b2AABB box;
    box.lowerBound = ToLib(aabb.lowerBound);
    box.upperBound = ToLib(aabb.upperBound);
    impl_->world.QueryAABB(&collector, box);
    return collector.count;
}

bool b2World::Refilter(b2Shape* shape) {
    if (shape == nullptr || shape->body_->world_ != this) {
        SetPhysicsError("Refilter: not a shape of this world");
        return false;
    }
    if (impl_->Locked()) {
        SetPhysicsError("Refilter: the world is locked");
        return false;
    }
    // The filter reads the adapter's copy of the filter data; the library's copy is kept equal.
    ::b2Filter filter;
    filter.categoryBits = shape->filter_.categoryBits;
    filter.maskBits = shape->filter_.maskBits;
    filter.groupIndex = shape->filter_.groupIndex;
    // The library looks at flagged contacts again in its next step, so the new filter shows its
    // effect there and not on return.
    WorldAccess::Fixture(shape)->SetFilterData(filter);  // flags the shape's contacts for filtering
    return true;
}

}  // namespace phys
