/*
 * Owns the map's entity descriptors in one ordered list and turns that list from and into the
 * entity file. Loading appends a descriptor for each record it can convert; saving formats the
 * whole list in order before it touches the file. Picking, position lookup and removal all work by
 * index into the list, and a removal moves the later entries down by one, so an index found
 * earlier must not be used after it.
 */
#include "editors/entity_descriptor_list.h"

#include "app/application.h"
#include "core/text_helpers.h"
#include "editors/map_editor_view.h"
#include "render/renderer.h"
#include "world/file_replace.h"
#include "world/load_warnings.h"

namespace {

constexpr uint32_t DESCRIPTOR_FILL = 0xFFFF893Fu;
constexpr uint32_t DESCRIPTOR_OUTLINE = 0xFFFFFFFFu;

}  // namespace

// Null is dropped here, which lets LoadEntityFile pass on a failed conversion untested and the
// loops below dereference what was added.
void EntityDescriptorList::Add(std::unique_ptr<EntityDescriptor> descriptor) {
    if (descriptor) descriptors.push_back(std::move(descriptor));
}

void EntityDescriptorList::RemoveAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= descriptors.size()) return;
    descriptors.erase(descriptors.begin() + index);
}

Vector2 EntityDescriptorList::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= descriptors.size()) return {};
    return {descriptors[index]->x, descriptors[index]->y};
}

// Returns the first match in list order, not the nearest one. Squares are compared to avoid a
// root, and the limit itself is outside: an offset of (3, 4) is missed with radius 5.
int EntityDescriptorList::FindNear(float px, float py, float radius) const {
    for (size_t i = 0; i < descriptors.size(); ++i) {
        const float dx = descriptors[i]->x - px, dy = descriptors[i]->y - py;
        if (dx * dx + dy * dy < radius * radius) return static_cast<int>(i);
    }
    return -1;
}

int EntityDescriptorList::PickAtCursor(float factor) const {
    const Vector2 at = CursorWorldPosition(app);
    return FindNear(at.x, at.y, GetViewScale(*app.renderer) * factor);
}

void EntityDescriptorList::Draw() {
    Renderer& renderer = *app.renderer;
    renderer.SetWorldCameraCenter(cameraX, cameraY);
    renderer.SetWorldViewSize(viewWidth, viewHeight);
    if (renderer.GetCameraMode() != CAMERA_WORLD) renderer.SetCameraMode(CAMERA_WORLD);
    for (const auto& d : descriptors) {
        // Corners are relative to the descriptor's centre and run round the box; the draw call
        // gets the angle and the position separately.
        const Vector2 corners[4] = {{-d->halfWidth, -d->halfHeight},
                                    {d->halfWidth, -d->halfHeight},
                                    {d->halfWidth, d->halfHeight},
                                    {-d->halfWidth, d->halfHeight}};
        renderer.DrawRotatedPolygon(corners, 4, DESCRIPTOR_FILL, DESCRIPTOR_OUTLINE, d->angle, d->x, d->y);
    }
}

// Adds to what the list already holds. False means only that the file could not be opened: one
// that breaks off partway keeps the records read so far, warns and returns true.
bool EntityDescriptorList::LoadEntityFile(const std::string& path) {
    EntityFileContent content = ReadEntityFile(path);
    if (!content.opened) {
        ShowLoadWarnings(app, {"'" + path + "': the entity file cannot be opened; the level has no entities"});
        return false;
    }
    for (const EntityRecord& record : content.records) Add(MakeDescriptorFromRecord(record));
    if (!content.complete)
        content.warnings.push_back(path + ": the records after the problem were not loaded; a save drops them");
    ShowLoadWarnings(app, content.warnings);
    return true;
}

bool EntityDescriptorList::FormatEntityFile(std::string& text, std::string* problem) const {
    std::vector<EntityRecordTexts> records;
    records.reserve(descriptors.size());
    for (const auto& d : descriptors) {
        EntityRecordTexts record;
        if (!d->RecordKind(record.kind)) {
            if (problem) *problem = "an entity of the unknown kind " + QuoteForMessage(d->typeName);
            return false;
        }
        record.fields = d->values;
        records.push_back(std::move(record));
    }
    // The leading :: is needed: the plain name would find this member function instead of the free
    // one.
    if (::FormatEntityFile(records, text)) return true;
    if (problem) *problem = "an entity cannot be written (a name or path with white space, or an unknown kind)";
    return false;
}

bool EntityDescriptorList::SaveEntityFile(const std::string& path) const {
    std::string text;
    // Formatting comes first, so a descriptor that cannot be written leaves the file at `path` as
    // it was.
    if (!FormatEntityFile(text, nullptr)) return false;
    std::string failed;
    return ReplaceFiles({{path, text}}, failed);
}
