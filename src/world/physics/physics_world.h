#pragma once

// Owns the one physics world of the run and gathers its contacts. This first form keeps the
// world's parameters; the simulation comes with the physics adapter.
class PhysicsWorld {
public:
    PhysicsWorld(float minX, float minY, float maxX, float maxY);

    // Empties the contact buffer; the main loop calls it once per frame after drawing.
    void ClearContacts();

    float gravityX = 0.0f;
    float gravityY = 0.5f;
    bool allowSleeping = true;
    float minX, minY, maxX, maxY;
};
