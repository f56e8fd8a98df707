/*
 * Runs a one-time offer through three flags. Each Step either makes the offer, waits for an answer
 * or serves an accepted one. Touch only records the acceptance, and the following Step passes it
 * to the scene. Once m_settled is set, by a served tap or by the notice, Step does nothing more.
 */
#include "game/battle/hud/HudPetRevival.h"

#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"

#include <string>

namespace {

constexpr int kRevivalAnimation = 17;
constexpr int kRevivalPriceFont = 1;

} // namespace

HudPetRevival::HudPetRevival(InterfaceGame& hud) : m_hud(hud) {}

void HudPetRevival::Step()
{
    if (m_settled || !UserDataManager::GetInstance()->GetSelectedPet())
        return;
    if (!m_offered) {
        Offer();
        return;
    }
    if (!m_accepted)
        return;
    // The offer is closed before the hero is looked up, so an accepted tap is used up even if the
    // hero has gone by then.
    m_offered = false;
    m_accepted = false;
    m_settled = true;
    if (!m_hud.m_scene || !m_hud.m_scene->GetHero())
        return;
    m_hud.m_scene->RequestPetRevival();
    SoundManager* sound = SoundManager::GetInstance();
    sound->StopSound(kSoundSwitch);
    sound->PlaySound(kSoundSwitch);
}

void HudPetRevival::Offer()
{
    const UnitCharacter* hero = m_hud.m_scene ? m_hud.m_scene->GetHero() : nullptr;
    // Nothing is settled on this path, so the next Step tries again, for instance once the hero
    // has left pet form.
    if (!hero || hero->IsPetForm() || !m_hud.m_stageRecord)
        return;
    const int price = m_hud.m_stageRecord->petRevivalPrice;
    if (UserDataManager::GetInstance()->GetPlayerValues()->leaf >= price - 1) {
        m_offered = true;
        return;
    }
    // Settling here keeps the notice from opening again on every frame.
    m_settled = true;
    m_offered = false;
    m_accepted = false;
    ShowNotice(price);
}

void HudPetRevival::ShowNotice(int price) const
{
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText("pet_revival"), {price});
    InterfaceGame::OpenNotice(text);
}

bool HudPetRevival::Touch(const VtPoint& point)
{
    // The button takes touches only while it is offered and the hero lives; true makes the caller
    // stop looking for another target.
    if (!m_offered || m_settled || !VtRect::IsPointInsideHalfOpen(m_rect, point) || !m_hud.HasLivingHero())
        return false;
    m_accepted = true;
    return true;
}

void HudPetRevival::Draw() const
{
    if (!m_offered || !m_hud.m_stageRecord)
        return;
    // With the rectangle at 20, 100 and 70 on a side, the centre is 55, 135 and the price is drawn
    // at 47, 160.
    const VtPoint centre = VtPoint::Make(m_rect.x + m_rect.width / 2, m_rect.y + m_rect.height / 2);
    m_hud.m_hudSheet->DrawAnimation(kRevivalAnimation, TimeManager::Now(), 0, centre.x, centre.y, 0, 0, 0, 1, 1, 1, 0);
    NumberFont::GetInstance()->DrawNumber(kRevivalPriceFont, InterfaceGame::kRightAligned,
                                          static_cast<float>(centre.x - 8), static_cast<float>(centre.y + 25),
                                          m_hud.m_stageRecord->petRevivalPrice, 0);
}
