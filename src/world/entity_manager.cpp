/*
 * Drives a level's entities through start, update, render and HUD passes and answers lookups over
 * them. The owning list keeps the order of addition and serves starting, the HUD, searches and
 * deletion, while two lists of plain pointers hold the same entities sorted for updating and
 * drawing. Both sorted lists are filled only by Add and emptied only by DeleteAll, so the three
 * lists stay in step. Each pass records itself in pass_, which Add checks before it touches a
 * list.
 */
#include "world/entity_manager.h"

#include <cassert>

#include "app/application.h"
#include "render/renderer.h"

EntityManager::EntityManager(Application& app_) : app(app_) {}

EntityManager::~EntityManager() { DeleteAll(); }

EntityManager* EntityManager::Published(Application& app) {
    auto it = app.settings.find("EntityManager");
    if (it == app.settings.end()) return nullptr;
    return static_cast<EntityManager*>(TextToPointer(it->second));
}

// Steps past equal keys too, so entities with the same key keep their order of addition: a new key
// 3 put into 1, 3, 3, 5 lands just before the 5.
void EntityManager::Insert(std::vector<Entity*>& list, Entity* entity, int Entity::*key) {
    auto it = list.begin();
    while (it != list.end() && (*it)->*key <= entity->*key) ++it;
    list.insert(it, entity);
}

Entity* EntityManager::Add(Entity* entity) {
    // The passes walk their lists by index up to a count taken once; an add there would be missed
    // or, for the ordered lists, shift entities under the walk.
    assert(pass_ == PASS_NONE || pass_ == PASS_START);
    entities.emplace_back(entity);
    entity->id = nextId++;
    entity->manager = this;
    Insert(updateList, entity, &Entity::updateOrder);
    Insert(renderList, entity, &Entity::renderOrder);
    return entity;
}

void EntityManager::ApplyCamera() {
    if (!app.renderer) return;
    app.renderer->SetWorldCameraCenter(camera[0], camera[1]);
    app.renderer->SetWorldViewSize(camera[2], camera[3]);
}

void EntityManager::UpdateAll() {
    if (!started) {
        pass_ = PASS_START;
        // The size is read again on every step and the list is walked by index, so an entity that
        // a Start adds is reached by this loop even if the vector has moved its storage.
        for (size_t i = 0; i < entities.size(); ++i) entities[i]->Start();
        started = true;
    }
    pass_ = PASS_UPDATE;
    const size_t count = updateList.size();
    for (size_t i = 0; i < count; ++i) {
        // Set again before each entity, so a view changed by one Update does not carry over to the
        // next.
        ApplyCamera();
        Entity* entity = updateList[i];
        if (entity->active) entity->Update();
    }
    pass_ = PASS_NONE;
}

void EntityManager::RenderAll() {
    pass_ = PASS_RENDER;
    const size_t count = renderList.size();
    for (size_t i = 0; i < count; ++i) {
        ApplyCamera();
        Entity* entity = renderList[i];
        if (entity->visible) entity->Render();
    }
    pass_ = PASS_NONE;
}

void EntityManager::RenderHUDAll() {
    pass_ = PASS_HUD;
    const size_t count = entities.size();
    for (size_t i = 0; i < count; ++i) entities[i]->RenderHUD();
    pass_ = PASS_NONE;
}

Entity* EntityManager::FindByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& entity : entities)
        if (entity && entity->name == name) return entity.get();
    return nullptr;
}

Entity* EntityManager::FindByType(int type) const {
    for (const auto& entity : entities)
        if (entity && entity->type == type) return entity.get();
    return nullptr;
}

int EntityManager::FindFirstOfType(int type, Entity** output) const {
    Entity* found = FindByType(type);
    if (!found) return 0;
    output[0] = found;
    return 1;
}

int EntityManager::FindWeaponsInReach(Entity** output, const std::function<bool(Entity*)>& inReach) const {
    int count = 0;
    for (size_t i = 0; i < entities.size() && count < kMaxWeaponsInReach; ++i) {
        Entity* entity = entities[i].get();
        if (entity && entity->type == ENTITY_WEAPON && inReach(entity)) output[count++] = entity;
    }
    return count;
}

void EntityManager::DeleteAll() {
    // One by one in order of addition; a destructor that searches the manager meets only the
    // entities not yet deleted.
    const size_t count = entities.size();
    // The slots stay in the vector as null pointers while the loop runs, which is why the searches
    // test each pointer before using it.
    for (size_t i = 0; i < count; ++i) entities[i].reset();
    renderList.clear();
    renderList.shrink_to_fit();
    updateList.clear();
    updateList.shrink_to_fit();
    entities.clear();
    entities.shrink_to_fit();
}
