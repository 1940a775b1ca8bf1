#include "weapons/shot_events.h"

#include "world/entity_manager.h"

Entity* FindPerceptionBoard(Application& app) {
    EntityManager* manager = EntityManager::Published(app);
    return manager ? manager->FindByType(ENTITY_PERCEPTION) : nullptr;
}

// The board's events are not posted yet: these are the two places that will post them.
void PostShot(Entity* board, bool playerShot, float x, float y, float radius, float seconds) {
    (void)board, (void)playerShot, (void)x, (void)y, (void)radius, (void)seconds;
}

void PostBulletHit(Entity* board, float x, float y, float radius, float seconds) {
    (void)board, (void)x, (void)y, (void)radius, (void)seconds;
}
