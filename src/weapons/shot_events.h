#pragma once

// What weapons and hit effects post for the enemies to notice: shots and bullet impacts, on the
// level's perception board.

class Application;
class PerceptionBoard;

// The level's board, found through the published entity manager; none outside a level.
PerceptionBoard* FindPerceptionBoard(Application& app);
// A shot heard over `radius` pixels for `seconds`: the player's or an enemy's. Nothing without a
// board.
void PostShot(PerceptionBoard* board, bool playerShot, float x, float y, float radius, float seconds);
// A bullet's impact.
void PostBulletHit(PerceptionBoard* board, float x, float y, float radius, float seconds);
