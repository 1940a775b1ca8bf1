#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/entity_descriptor.h"

class Application;

// The map editor's entities: the descriptors of the level's entity file in file order, then in
// placement order. Reads and writes the entity file, draws the descriptors' boxes under the
// editor's camera and finds the one near a point.
class EntityDescriptorList {
public:
    explicit EntityDescriptorList(Application& app) : app(app) {}

    void Clear() { descriptors.clear(); }
    void Add(std::unique_ptr<EntityDescriptor> descriptor);
    // Out-of-range indices do nothing.
    void RemoveAt(int index);
    Vector2 GetPosition(int index) const;
    // The first descriptor whose position lies strictly within `radius` of the point, or -1.
    int FindNear(float px, float py, float radius) const;
    // FindNear at the cursor's world position with the radius factor x the view scale.
    int PickAtCursor(float factor) const;
    void Draw();

    // Appends the file's records. Problems, and records that were not read (a later Save would
    // drop them), are shown in one message. False when the file could not be opened.
    bool LoadEntityFile(const std::string& path);
    // The entity file's text for the descriptors; false (with the reason) when one cannot be
    // written.
    bool FormatEntityFile(std::string& text, std::string* problem) const;
    // Writes the file through a temporary file renamed over it; false (old file kept) on failure.
    bool SaveEntityFile(const std::string& path) const;

    Application& app;
    float cameraX = 320, cameraY = 240, viewWidth = 640, viewHeight = 480;
    std::vector<std::unique_ptr<EntityDescriptor>> descriptors;
};
