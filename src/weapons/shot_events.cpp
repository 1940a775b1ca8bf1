#include "weapons/shot_events.h"

#include "world/entity_manager.h"

PerceptionBoard* FindPerceptionBoard(Application& app) {
    EntityManager* manager = EntityManager::Published(app);
    return manager ? reinterpret_cast<PerceptionBoard*>(manager->FindByType(ENTITY_PERCEPTION)) : nullptr;
}

void PostShot(PerceptionBoard* board, bool playerShot, float x, float y, float radius, float seconds) {
    (void)board, (void)playerShot, (void)x, (void)y, (void)radius, (void)seconds;
}

void PostBulletHit(PerceptionBoard* board, float x, float y, float radius, float seconds) {
    (void)board, (void)x, (void)y, (void)radius, (void)seconds;
}
