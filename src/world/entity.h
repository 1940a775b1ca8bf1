#pragma once

// The base of every object that lives in a level. The entity manager starts, ticks and draws it
// through the virtual operations below and deletes it through the destructor; a kind that needs
// operations of its own (characters, weapons, triggers) adds them in its own class.

#include <string>

class Application;
class EntityManager;

enum EntityType {
    ENTITY_GENERIC = 0,
    ENTITY_TRIGGER_ONCE = 10,
    ENTITY_TRIGGER_MISSION = 11,
    ENTITY_TRIGGER_HINT = 12,
    ENTITY_MISSION = 50,
    ENTITY_RIGID_BLOCK = 60,
    ENTITY_LEVEL = 100,
    ENTITY_HIT_EFFECTS = 101,
    ENTITY_PERCEPTION = 102,
    ENTITY_FIGHT_MUSIC = 103,
    ENTITY_PLAYER = 1000,
    ENTITY_ENEMY = 1001,
    ENTITY_WEAPON = 1100,
};

class Entity {
public:
    explicit Entity(Application& app) : app(app) {}
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Once, at the beginning of the manager's first update pass.
    virtual void Start() {}
    // One fixed tick.
    virtual void Update() {}
    // World-space drawing under the world camera.
    virtual void Render() {}
    // Screen-space drawing under the screen camera.
    virtual void RenderHUD() {}
    // Two spare operations: no kind overrides them and nothing calls them yet.
    virtual void ReservedHookA(void* argument) { (void)argument; }
    virtual void ReservedHookB(void* argument) { (void)argument; }
    // A trigger activates its target; true when the entity did something.
    virtual bool Activate(Entity* source) {
        (void)source;
        return false;
    }
    virtual ~Entity() = default;

    Application& app;
    EntityManager* manager = nullptr;
    std::string name;
    int type = ENTITY_GENERIC;
    int id = 0;
    int renderOrder = 0;
    int updateOrder = 0;
    bool active = true;
    bool visible = true;
};
