// The player drawn lit by the level's lights, and its HUD: the red damage flash and the three
// weapon lines.
#include "app/application.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "platform/gl_device.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/level_geometry.h"

// Drawing order is the layering here, later calls covering earlier ones: the player's model, then
// a held partner with his weapons and front arm, then the player's own weapons and front arm on
// top. Leaving before the first state change when there is no device means no render state is left
// half set.
void Player::Render() {
    Renderer& renderer = *app.renderer;
    GlDevice* device = renderer.GetDevice();
    if (!device) return;
    const phys::b2Vec2 at = body->GetPosition();
    const uint32_t light = renderer.GetLightColorAt(at.x * 20, at.y * 20);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    // Without a level's ambient colour the model is drawn untinted.
    device->SetRenderState(D3DRS_AMBIENT, player::LitColour(light, PublishedAmbientColour(app, 0xFFFFFFFFu)));
    model->Render();
    if (holding && grabPartner) {
        if (grabPartner->model) grabPartner->model->Render();
        if (grabPartner->inventory) grabPartner->inventory->Render();
        if (grabPartner->model) grabPartner->model->skeleton->body->DrawFrontArm();
    }
    // The front arm covers the weapon in the hand.
    inventory->Render();
    Ragdoll()->DrawFrontArm();
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
}

// Index -1 stands for bare hands, so the lines run in a ring. With 3 weapons and wantedWeapon -1,
// i = 0 gives -2 and wraps to weapon 2, i = 1 gives the hands and i = 2 gives weapon 0.
std::string Player::HudLine(int i) const {
    const int count = inventory->WeaponCount();
    int index = wantedWeapon + i - 1;
    if (index < -1) index = count - 1;
    if (index == -1 || index >= count) return player::WeaponLine(nullptr);
    return player::WeaponLine(inventory->weapons[index]);
}

void Player::RenderHUD() {
    Renderer& renderer = *app.renderer;
    // FlashAlpha turns a damageFlash of 0.5 into alpha 63 and stops at 255, so the shift cannot
    // overflow.
    renderer.DrawFilledRect(0, 0, 640, 480, player::FlashAlpha(damageFlash) << 24 | player::FLASH_RGB);
    if (Font* font = renderer.UsableDefaultFont())
        for (int i = 0; i < 3; ++i)
            font->DrawString(i == 1 ? player::HUD_WANTED_COLOUR : player::HUD_OTHER_COLOUR, HudLine(i),
                             player::HUD_LINES_X, 10.0f + 12.0f * i);
    DrawActionMenu();
}
