/*
 * Stores the given bounds; gravity and sleeping keep their defaults.
 */
#include "world/physics/physics_world.h"

PhysicsWorld::PhysicsWorld(float minX_, float minY_, float maxX_, float maxY_)
    : minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_) {}

void PhysicsWorld::ClearContacts() {}
