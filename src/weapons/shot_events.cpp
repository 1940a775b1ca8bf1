/*
 * Turns shots and bullet impacts into timed posts on the perception board; posting accepts a null
 * board, so FindPerceptionBoard's result can be passed on unchecked.
 */
#include "weapons/shot_events.h"

#include "world/entity_manager.h"
#include "world/perception_board.h"

PerceptionBoard* FindPerceptionBoard(Application& app) {
    EntityManager* manager = EntityManager::Published(app);
    return manager ? static_cast<PerceptionBoard*>(manager->FindByType(ENTITY_PERCEPTION)) : nullptr;
}

void PostShot(PerceptionBoard* board, bool playerShot, float x, float y, float radius, float seconds) {
    // The shooter's side survives only as the event type.
    if (board) board->Post(playerShot ? PERCEPT_PLAYER_SHOT : PERCEPT_ENEMY_SHOT, x, y, radius, seconds);
}

void PostBulletHit(PerceptionBoard* board, float x, float y, float radius, float seconds) {
    if (board) board->Post(PERCEPT_BULLET_HIT, x, y, radius, seconds);
}
