#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/matrix.h"
#include "world/entity_file_records.h"

class Application;

// How a descriptor's property is edited and what it mirrors.
enum PropertyKind {
    PROP_INT = 1,
    PROP_FLOAT = 2,
    PROP_TEXT = 3,
    PROP_RELATIVE_PATH = 4,  // a file chosen in the chooser, kept relative to the current folder
    PROP_PATH = 5,           // a file chosen in the chooser, kept as chosen
    PROP_POS_X = 6,          // also the descriptor's x
    PROP_POS_Y = 7,          // also the descriptor's y
    PROP_HALF_WIDTH = 8,
    PROP_HALF_HEIGHT = 9,
    PROP_ANGLE = 10,
};

// The longest text the property dialogs take.
inline constexpr int PROPERTY_TEXT_LIMIT = 512;

// The editor's stand-in for one record of the entity file: its type word, a box to draw and pick
// by, and the record's values as named, typed texts in the record's field order. The texts are
// what is saved; x and y follow the position texts.
class EntityDescriptor {
public:
    virtual ~EntityDescriptor() = default;
    // Sets the type word, the box, x = y = angle = 0 and the properties with their defaults.
    virtual void Init() = 0;

    // Placement: position properties from the centre, box and angle properties from the rest,
    // every other property asked of the user in property order.
    void FillFromPlacement(Application& app, Vector2 centre, Vector2 halfExtents, float angleDegrees);
    // Edits property `index` with its dialog; indices outside the list and kinds outside
    // PROP_INT..PROP_ANGLE do nothing.
    void EditProperty(Application& app, int index);
    void MoveTo(float newX, float newY);
    // The record kind its type word names; false only for a damaged descriptor.
    bool RecordKind(EntityRecordKind& kind) const { return FindEntityRecordKind(typeName, kind); }

    std::string typeName;
    float halfWidth = 0, halfHeight = 0;
    float x = 0, y = 0;
    float angle = 0;  // degrees
    std::vector<std::string> values;
    std::vector<std::string> names;
    std::vector<PropertyKind> kinds;

protected:
    void Define(const char* type, float halfW, float halfH);
    void AddProperty(const char* name, PropertyKind kind, const char* defaultValue);
    // Define, then the position properties every record starts with, both "0".
    void DefineAt(const char* type, float halfW, float halfH, const char* xName = "x_pos",
                  const char* yName = "y_pos");
    // The weapon's type and magazine count, both "1", as a weapon and the player's equipment hold.
    void AddWeaponProperties();

private:
    // A property written as one word of the file: an empty text takes the default, white space
    // becomes '_'.
    void KeepOneWord(int index);
    std::vector<std::string> defaults_;
};

class WeaponDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
class PlayerDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
class StaticPointLightDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
class EnemyHumanDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
class CutsceneDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
// Equipment the player starts with; read and written, not offered for placing.
class PlayerEquipDescriptor : public EntityDescriptor {
public:
    void Init() override;
};
// A turret record, kept from load to save; not offered for placing.
class TurretDescriptor : public EntityDescriptor {
public:
    void Init() override;
};

// The descriptor of a record's kind with the record's values: decimals as short text, integers
// (the colour's channels among them) in decimal, words as read.
std::unique_ptr<EntityDescriptor> MakeDescriptorFromRecord(const EntityRecord& record);
// The initialised descriptor of a type word, or none.
std::unique_ptr<EntityDescriptor> MakeDescriptor(const std::string& typeName);

// The placement menu's items and the type words they place, in menu order.
inline constexpr const char* PLACEMENT_ITEMS[] = {"player", "enemy_human", "weapon", "point light", "cutscene"};
inline constexpr const char* PLACEMENT_TYPES[] = {"player", "enemy_human", "weapon", "staticpointlight", "cutscene"};
