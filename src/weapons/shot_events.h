#pragma once

// What weapons and hit effects post for the enemies to notice: shots and bullet impacts go to the
// level's perception board, the entity of type ENTITY_PERCEPTION.

class Application;
class Entity;

// The level's board, found through the published entity manager; none outside a level.
Entity* FindPerceptionBoard(Application& app);
// A shot heard over `radius` pixels for `seconds`: the player's or an enemy's.
void PostShot(Entity* board, bool playerShot, float x, float y, float radius, float seconds);
// A bullet's impact.
void PostBulletHit(Entity* board, float x, float y, float radius, float seconds);
