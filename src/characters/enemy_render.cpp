// The guard drawn in the light where it stands (tinted by the rule the player is drawn by), with
// the sign of its mood over its head.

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

void Enemy::Render() {
    // A held guard is drawn by its holder.
    if (!nearCamera || grabbed) return;
    Renderer& renderer = *app.renderer;
    GlDevice* device = renderer.GetDevice();
    if (!device) return;
    const phys::b2Vec2 p = 20.0f * body->GetPosition();
    const uint32_t light = renderer.GetLightColorAt(p.x, p.y);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    // Without a level's ambient colour the model is drawn untinted.
    device->SetRenderState(D3DRS_AMBIENT, player::LitColour(light, PublishedAmbientColour(app, 0xFFFFFFFFu)));
    model->Render();
    inventory->Render();
    Ragdoll()->DrawFrontArm();
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);

    const char* sign = enemy::AlertSign(alive && !limp, alerted, suspicious, suspicion);
    if (!*sign) return;
    if (Font* font = renderer.UsableDefaultFont())
        font->DrawString(enemy::SIGN_COLOUR, sign, p.x, p.y - enemy::SIGN_RISE);
}
