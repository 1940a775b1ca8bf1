/*
 * Keeps an entity's values as parallel lists of names, kinds, texts and defaults, which the editor
 * fills, edits and hands on for saving. An index means the same property in every list, and each
 * type's Init fixes the order, which must be the field order of the record in the file. Position,
 * box and angle are also held as floats, so code that changes such a text has to change its float
 * as well. MakeDescriptor runs Init to set up the lists with their defaults;
 * MakeDescriptorFromRecord then puts a record's values over them.
 */
#include "editors/entity_descriptor.h"

#include <cctype>

#include "app/editor_dialogs.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "world/blocks_file.h"

// Empties all four lists, so running Init again starts afresh instead of adding every property
// twice.
void EntityDescriptor::Define(const char* type, float halfW, float halfH) {
    typeName = type;
    halfWidth = halfW;
    halfHeight = halfH;
    x = y = angle = 0;
    values.clear();
    names.clear();
    kinds.clear();
    defaults_.clear();
}

// The only place the lists grow, one entry in each, which keeps their lengths equal. The default
// is stored twice because the value gets edited, while KeepOneWord may need the default later.
void EntityDescriptor::AddProperty(const char* name, PropertyKind kind, const char* defaultValue) {
    names.push_back(name);
    kinds.push_back(kind);
    values.push_back(defaultValue);
    defaults_.push_back(defaultValue);
}

void EntityDescriptor::FillFromPlacement(Application& app, Vector2 centre, Vector2 halfExtents, float angleDegrees) {
    for (size_t i = 0; i < kinds.size(); ++i) {
        switch (kinds[i]) {
        case PROP_POS_X:
            values[i] = FormatFloat(centre.x);
            x = centre.x;
            break;
        case PROP_POS_Y:
            values[i] = FormatFloat(centre.y);
            y = centre.y;
            break;
        case PROP_HALF_WIDTH:
            values[i] = FormatFloat(halfExtents.x);
            halfWidth = halfExtents.x;
            break;
        case PROP_HALF_HEIGHT:
            values[i] = FormatFloat(halfExtents.y);
            halfHeight = halfExtents.y;
            break;
        case PROP_ANGLE:
            values[i] = FormatFloat(angleDegrees);
            angle = angleDegrees;
            break;
        // Each remaining property opens its own dialog: a weapon asks for wp_type and then
        // mag_count, while a player has only positions and asks nothing.
        default: EditProperty(app, static_cast<int>(i)); break;
        }
    }
}

void EntityDescriptor::EditProperty(Application& app, int index) {
    if (index < 0 || static_cast<size_t>(index) >= kinds.size()) return;
    const PropertyKind kind = kinds[index];
    std::string& value = values[index];
    if (kind < PROP_INT || kind > PROP_ANGLE) return;
    if (kind == PROP_RELATIVE_PATH || kind == PROP_PATH) {
        value = ShowOpenFileDialog(app, "Any file", "*.*");
        // Made relative while the path is still as chosen: once KeepOneWord has turned white space
        // into '_', it could no longer match a base folder with a space in its name.
        if (kind == PROP_RELATIVE_PATH) value = PathRelativeToBase(value, CurrentDirectoryBase());
        KeepOneWord(index);
        return;
    }
    ShowTextInputDialog(app, names[index], value, PROPERTY_TEXT_LIMIT);
    // Parsed for every kind reaching this line but used only by those that mirror a float. Without
    // the update below, the box would be drawn and picked away from the position that gets saved.
    const float number = ParseLeadingFiniteFloat(value);
    switch (kind) {
    case PROP_POS_X: x = number; break;
    case PROP_POS_Y: y = number; break;
    case PROP_HALF_WIDTH: halfWidth = number; break;
    case PROP_HALF_HEIGHT: halfHeight = number; break;
    case PROP_ANGLE: angle = number; break;
    default: break;
    }
    KeepOneWord(index);
}

// Only fields the file stores as a word are changed, since white space inside one would split it;
// numbers return early. In a word field "my scene 1" becomes "my_scene_1", and a cutscene name
// left empty goes back to "cutscene1".
void EntityDescriptor::KeepOneWord(int index) {
    EntityRecordKind kind = ENTITY_RECORD_PLAYER;
    if (!RecordKind(kind) || index >= EntityRecordFieldCount(kind) ||
        EntityRecordFieldType(kind, index) != ENTITY_FIELD_WORD)
        return;
    std::string& value = values[index];
    if (value.empty()) value = defaults_[index];
    // isspace is defined only for unsigned char values and EOF, so a negative char must be cast
    // first.
    for (char& c : value)
        if (std::isspace(static_cast<unsigned char>(c))) c = '_';
}

// Finds the position texts by kind, not by index, and rewrites them along with the floats, because
// the texts are what is saved.
void EntityDescriptor::MoveTo(float newX, float newY) {
    x = newX;
    y = newY;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == PROP_POS_X) values[i] = FormatFloat(newX);
        if (kinds[i] == PROP_POS_Y) values[i] = FormatFloat(newY);
    }
}

// The positions take indices 0 and 1, where MakeDescriptorFromRecord puts the record's x and y; a
// type's other properties must be added after this call.
void EntityDescriptor::DefineAt(const char* type, float halfW, float halfH, const char* xName, const char* yName) {
    Define(type, halfW, halfH);
    AddProperty(xName, PROP_POS_X, "0");
    AddProperty(yName, PROP_POS_Y, "0");
}

void EntityDescriptor::AddWeaponProperties() {
    AddProperty("wp_type", PROP_INT, "1");
    AddProperty("mag_count", PROP_INT, "1");
}

void WeaponDescriptor::Init() {
    DefineAt("weapon", 6, 4);
    AddWeaponProperties();
}

void PlayerDescriptor::Init() { DefineAt("player", 16, 32); }

void StaticPointLightDescriptor::Init() {
    DefineAt("staticpointlight", 4, 4);
    AddProperty("range", PROP_FLOAT, "32");
    // The order red, green, blue, alpha must stay in step with the shifts in
    // MakeDescriptorFromRecord.
    for (const char* channel : {"color_r", "color_g", "color_b", "color_a"}) AddProperty(channel, PROP_INT, "255");
}

void EnemyHumanDescriptor::Init() { DefineAt("enemy_human", 16, 32); }

void CutsceneDescriptor::Init() {
    DefineAt("cutscene", 8, 8, "pos_x", "pos_y");
    AddProperty("name", PROP_TEXT, "cutscene1");
    AddProperty("script", PROP_RELATIVE_PATH, "0");
}

void PlayerEquipDescriptor::Init() {
    DefineAt("player_equip", 6, 4);
    AddWeaponProperties();
}

void TurretDescriptor::Init() { DefineAt("enemy_turret", 16, 16); }

std::unique_ptr<EntityDescriptor> MakeDescriptor(const std::string& typeName) {
    std::unique_ptr<EntityDescriptor> made;
    if (typeName == "weapon") made = std::make_unique<WeaponDescriptor>();
    else if (typeName == "player") made = std::make_unique<PlayerDescriptor>();
    else if (typeName == "staticpointlight") made = std::make_unique<StaticPointLightDescriptor>();
    else if (typeName == "enemy_human") made = std::make_unique<EnemyHumanDescriptor>();
    else if (typeName == "cutscene") made = std::make_unique<CutsceneDescriptor>();
    else if (typeName == "player_equip") made = std::make_unique<PlayerEquipDescriptor>();
    else if (typeName == "enemy_turret") made = std::make_unique<TurretDescriptor>();
    // An unknown word skips this and returns null, so callers must test the result.
    if (made) made->Init();
    return made;
}

std::unique_ptr<EntityDescriptor> MakeDescriptorFromRecord(const EntityRecord& record) {
    std::unique_ptr<EntityDescriptor> descriptor = MakeDescriptor(EntityRecordWord(record.kind));
    if (!descriptor) return nullptr;
    // Every kind's properties are its record's values in the same order.
    std::vector<std::string> values = {FormatFloat(record.x), FormatFloat(record.y)};
    switch (record.kind) {
    case ENTITY_RECORD_WEAPON:
    case ENTITY_RECORD_PLAYER_EQUIP:
        values.push_back(std::to_string(record.weaponType));
        values.push_back(std::to_string(record.magazines));
        break;
    case ENTITY_RECORD_STATIC_POINT_LIGHT:
        values.push_back(FormatFloat(record.range));
        // Alpha sits in the top byte but comes last in the record: 0xFF3F7FBF gives "63", "127",
        // "191", "255".
        for (int shift : {16, 8, 0, 24}) values.push_back(std::to_string((record.colour >> shift) & 0xFF));
        break;
    case ENTITY_RECORD_CUTSCENE:
        values.push_back(record.name);
        values.push_back(record.scriptPath);
        break;
    default: break;
    }
    // Catches a kind whose properties were changed in Init but not in the switch above, or the
    // reverse. Only the number of values is compared, so a wrong order passes unnoticed.
    if (values.size() != descriptor->values.size()) return nullptr;
    // Only the values are replaced; the defaults from Init stay for words emptied later.
    descriptor->values = std::move(values);
    descriptor->x = record.x;
    descriptor->y = record.y;
    return descriptor;
}
