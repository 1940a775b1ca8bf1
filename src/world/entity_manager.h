#pragma once

// The entities of one level: owns them, starts, updates and draws them in order, and finds them
// by name or type. The play state creates one per level and publishes it in the settings map
// under "EntityManager".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/entity.h"

class Application;

class EntityManager {
public:
    static constexpr int kMaxWeaponsInReach = 5;

    explicit EntityManager(Application& app);
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // The manager published under "EntityManager" in the application's settings; none when the
    // setting is absent.
    static EntityManager* Published(Application& app);

    // Takes ownership, gives the entity its id and this manager, and files it into the update and
    // render lists behind every entity of the same or a lower key. Not during the update, render
    // or HUD passes (the Start pass may add).
    Entity* Add(Entity* entity);
    Entity* Add(std::unique_ptr<Entity> entity) { return Add(entity.release()); }

    // One tick: the Start pass on the first call (entities added by a Start are started in the same
    // pass), then Update of every active entity in update order, each under the level camera.
    void UpdateAll();
    // Render of every visible entity in render order, each under the level camera.
    void RenderAll();
    // RenderHUD of every entity in order of addition.
    void RenderHUDAll();

    // The first entity whose name equals the text exactly; none for an empty text.
    Entity* FindByName(const std::string& name) const;
    Entity* FindByType(int type) const;
    // Stores the first entity of the type at output[0]; returns 1, or 0 when there is none.
    int FindFirstOfType(int type, Entity** output) const;
    // Up to five weapons, in order of addition, that the inventory's predicate accepts.
    int FindWeaponsInReach(Entity** output, const std::function<bool(Entity*)>& inReach) const;

    // Deletes every entity in order of addition, then the lists.
    void DeleteAll();

    Application& app;
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<Entity*> updateList;
    std::vector<Entity*> renderList;
    int nextId = 0;
    // Centre x, centre y, view width, view height of the level's world camera.
    float camera[4] = {320.0f, 240.0f, 640.0f, 480.0f};
    bool started = false;

private:
    enum Pass { PASS_NONE, PASS_START, PASS_UPDATE, PASS_RENDER, PASS_HUD };
    void ApplyCamera();
    static void Insert(std::vector<Entity*>& list, Entity* entity, int Entity::*key);

    Pass pass_ = PASS_NONE;
};
