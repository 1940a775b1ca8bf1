// The guard drawn in the light where it stands (tinted by the rule the player is drawn by), with
// the sign of its mood over its head.
#include <optional>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "platform/gl_device.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "weapons/inventory.h"
#include "world/level_geometry.h"

namespace {

// The level's ambient colour; without one registered the model is drawn untinted.
uint32_t AmbientColour(const Application& app) {
    const std::optional<VariableRef> ref = app.FindVariable(AMBIENT_COLOR_VARIABLE);
    if (!ref || !ref->address || ref->typeTag != VARIABLE_COLOR) return 0xFFFFFFFFu;
    return *static_cast<const uint32_t*>(ref->address);
}

}  // namespace

void Enemy::Render() {
    // A held guard is drawn by its holder.
    if (!nearCamera || grabbed) return;
    Renderer& renderer = *app.renderer;
    GlDevice* device = renderer.GetDevice();
    if (!device) return;
    const phys::b2Vec2 p = 20.0f * body->GetPosition();
    const uint32_t light = renderer.GetLightColorAt(p.x, p.y);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, player::LitColour(light, AmbientColour(app)));
    model->Render();
    inventory->Render();
    Ragdoll()->DrawFrontArm();
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);

    const char* sign = enemy::AlertSign(alive && !limp, alerted, suspicious, suspicion);
    if (!*sign) return;
    if (RenderResource* record = renderer.GetDefaultFont()) {
        renderer.CreateResource(record);
        if (Font* font = record->font.get()) font->DrawString(enemy::SIGN_COLOUR, sign, p.x, p.y - enemy::SIGN_RISE);
    }
}
