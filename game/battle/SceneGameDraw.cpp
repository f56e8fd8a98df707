// The battle's drawing: the loading screen, and in play the world under the camera, then the
// screen overlays (skill flash, tutorial dimmer, interface, pickup notice, tutorial, revival
// offer, pause menu and fade).

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/GameCamera.h"
#include "game/battle/RevivalOverlay.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ItemNameColour.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/CurrencyShop.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitWaveEffect.h"
#include "game/units/skills/Skill.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kHealAreaAnimation = 7;
constexpr int kArmyRowsPerUnit = 6;
constexpr int kHighArmyIndex = 7;
constexpr double kHighArmyLift = 40.0;

// Notice layout, around (cx, kNoticeY).
constexpr double kNoticeY = 105.0;
constexpr int kNoticeFrame = 49;
constexpr int kCountSymbol = 23;
constexpr int kDaysSymbol = 140;
constexpr int kLastCountedKind = 4;
constexpr int kNoticeFont = 1;

// Revival layout.
constexpr int kRevivalFrameAnimation = 1;
constexpr int kAcceptAnimation = 11;
constexpr int kAcceptPressedAnimation = 12;
constexpr int kLeafFrame = 105;
constexpr int kCountdownFont = 8;
constexpr int kPriceFont = 6;
constexpr int kLeafFont = 2;

// NumberFont alignments.
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignLeft = 0;

SpriteDataManager* SpriteSet(int id)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(id);
}

void FillScreen(double alpha)
{
    const VtRect screen = VtDevice_GetScreenRect();
    // The push and pop keep the black and its alpha from colouring what is drawn next.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(0, 0, screen.width, screen.height);
    Vtgraphic_State_Pop();
}

double TipFontSize(const std::string& tip)
{
    // The length is in bytes, not letters, so text with multi-byte characters shrinks sooner. 80
    // bytes give size 21, 81 give 19 and 101 give 17.
    if (tip.size() > 100)
        return 17;
    return tip.size() > 80 ? 19 : 21;
}

int DigitCount(int value)
{
    // Starts at 1 so that 0 counts as one digit. 250 goes to 25 and then 2, which makes 3; a minus
    // sign is not counted.
    int digits = 1;
    for (int rest = value < 0 ? -value : value; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

} // namespace

void SceneGame::DrawLoading()
{
    if (!m_inPlay)
        return;
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    const VtRect screen = VtDevice_GetScreenRect();
    SpriteDataManager* bar = m_loading.GetBar();
    const VtSpriteNSymbol* filled = bar ? bar->GetSymbol(0) : nullptr;
    // Without the bar sheet or its first symbol, the bar, marker and walking unit are left out and
    // the tip is still drawn.
    if (filled) {
        const double barY = screen.height - filled->sourceRect.height;
        const double marker = m_loading.GetMarker().GetX();
        const VtRect oldClip = Vtgraphic_ClipRect_Get();
        // The bar is drawn twice at the same place, each time clipped to one side of the marker.
        // With the marker at 200 on a screen 800 wide, symbol 0 shows from 0 to 200 and symbol 1
        // over the remaining 600.
        Vtgraphic_ClipRect_Set(0, 0, marker, screen.height);
        bar->DrawSymbol(0, screen.width / 2, barY, 0, 0, 0, 1.0, 0);
        Vtgraphic_ClipRect_Set(marker, 0, screen.width - marker, screen.height);
        bar->DrawSymbol(1, screen.width / 2, barY, 0, 0, 0, 1.0, 0);
        // The old clip comes back before the marker and the unit are drawn, as both straddle the
        // edge and would be cut in half.
        Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
        bar->DrawSymbol(2, marker, barY, 0, 0, 0, 1.0, 0);
        DrawLoadingArmy(marker, barY);
    }
    const std::string& tip = m_loading.GetTip();
    StringManager::GetInstance()->DrawText(VtRect::Make(15, screen.height - 60, screen.width - 30, 60), tip.c_str(), 0,
                                           kWhite, TipFontSize(tip), 0.0f, false);
}

// The owned army unit picked for the loading screen walks on the marker.
void SceneGame::DrawLoadingArmy(double markerX, double barY)
{
    const int tipArmy = m_loading.GetTipArmy();
    const ArmySlot* army = tipArmy >= 0 ? UserDataManager::GetInstance()->GetArmy(tipArmy) : nullptr;
    if (!army)
        return;
    // The awakening level picks the sheet after kSheetArmy: level 2 takes the second one after it,
    // and anything below 1 takes the base sheet.
    const int skin = army->awakeLevel < 1 ? 0 : army->awakeLevel;
    SpriteDataManager* sprite = SpriteSet(kSheetArmy + skin);
    if (!sprite)
        return;
    const double y = tipArmy > kHighArmyIndex ? barY - kHighArmyLift : barY;
    // Each unit owns six animation rows and this is the second of them. Army 8 uses row 8 * 6 + 1
    // = 49 and, being above 7, stands 40 higher than the bar's line.
    sprite->DrawAnimation(tipArmy * kArmyRowsPerUnit + 1, TimeManager::Now(), 0, markerX, y, 0, 0, 0, 1, 1, 1, 0);
}

void SceneGame::DrawPlaying()
{
    if (!m_inPlay)
        return;
    // A map whose backdrop leaves part of the screen uncovered would show earlier frames there.
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    DrawWorld();
    if (m_extraUnit)
        m_extraUnit->Draw();
    // Drawn after the world and before the interface, so the flash darkens the battlefield but not
    // the buttons.
    DrawSkillCast();
    DrawTutorialDimmer();
    m_hud->Draw();
    if (!m_notices.empty())
        DrawNotice();
    // In defence mode the tutorial is drawn on a defence stage alone; elsewhere in that mode it
    // stays hidden even if one exists.
    const bool defenceWithoutStage = m_battleMode == 1 && !UserDataManager::GetInstance()->IsDefenceStage();
    if (m_hero && m_tutorial && !defenceWithoutStage)
        m_tutorial->Draw();
    if (m_requests.GetRevival())
        DrawRevival();
    // The pause menu comes after the revival offer and so covers it, and the fade comes last to
    // darken everything.
    m_hud->DrawPauseMenu();
    DrawFade();
}

void SceneGame::DrawWorld()
{
    const float zoom = GameCamera::GetInstance()->GetZoom();
    // The camera's scale and offset live between this push and the pop at the end. Without the
    // pair the interface would be zoomed and shifted too.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(m_scaleCentreX, m_scaleCentreY);
    Vtgraphic_Scale_Set(zoom, zoom);
    Vtgraphic_Translate_Set(m_drawOffsetX, m_drawOffsetY);
    m_terrain->DrawBackground();
    // The bases are drawn in two parts with the ground units and layer 0 between them, so those
    // pass behind a base's front while air units fly before it.
    m_terrain->DrawBasesBack();
    if (m_hero)
        m_hero->DrawPetAuras();
    DrawGroundUnits();
    DrawLayer0();
    m_terrain->DrawBasesFront();
    DrawAirUnits();
    DrawLayer3();
    // Water goes over the units, while skill effects and particles stay visible above it.
    m_terrain->DrawWater();
    DrawSkillEffects();
    DrawParticles();
    Vtgraphic_State_Pop();
}

void SceneGame::DrawSkillEffects()
{
    for (const std::unique_ptr<Skill>& skill : m_combat.GetSkills())
        skill->Draw();
    const double now = TimeManager::Now();
    SpriteDataManager* effects = SpriteSet(kSheetEffect);
    const VtPoint& centre = m_combat.GetHealCentre();
    // The area is drawn until the heal's end time. The animation is fed the running clock, not the
    // time since the heal began.
    if (now < m_combat.GetHealEnd() && effects)
        effects->DrawAnimation(kHealAreaAnimation, now, 0, centre.x, centre.y, 0, 0, 0, 1, 1, 1, 0);
}

void SceneGame::DrawSkillCast()
{
    if (!m_hero || !m_combat.IsCasting())
        return;
    const Tween& flash = m_combat.GetSkillFlash();
    // Filled before the camera transform is set, so the flash covers the whole screen at any zoom.
    if (flash.IsActive())
        FillScreen(flash.GetX());
    SpriteDataManager* cast = SpriteSet(kSheetSkillEffect);
    const VtSpriteNAnimation* animation = cast ? cast->GetAnimation(0) : nullptr;
    const b2Body* body = m_hero->GetPhysicsBody();
    const double elapsed = TimeManager::Now() - m_combat.GetCastStart();
    // The animation's duration is in milliseconds and the elapsed time in seconds, so 0.5 s is
    // compared as 500. Past its end nothing more is drawn here, even if the cast itself still
    // runs.
    if (!animation || !body || elapsed * 1000.0 > animation->totalDuration)
        return;
    const float zoom = GameCamera::GetInstance()->GetZoom();
    // DrawWorld has popped its transform, so the same one is set again; it must match for the
    // effect to sit on the hero.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(m_scaleCentreX, m_scaleCentreY);
    Vtgraphic_Scale_Set(zoom, zoom);
    Vtgraphic_Translate_Set(m_drawOffsetX, m_drawOffsetY);
    // The body's position is in metres and its angle in radians, while the sprite call takes
    // pixels and degrees.
    cast->DrawAnimation(0, elapsed, 0, body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre,
                        0, 0, body->GetAngle() * kDegreesPerRadian, 1, 1, 1, 0);
    Vtgraphic_State_Pop();
}

void SceneGame::DrawTutorialDimmer()
{
    // The time factor serves directly as the alpha of the black, so the dimmer deepens as it
    // grows.
    if (TutorialManager::GetInstance()->GetHoldFlag() && m_tutorialTimeFactor > 0.0f)
        FillScreen(m_tutorialTimeFactor);
}

// The head of the pickup line, swelling in while its slide runs.
void SceneGame::DrawNotice()
{
    // The caller must make sure the line is not empty, as DrawPlaying does.
    const PickupNotice& notice = m_notices.front();
    const ItemData& item = notice.item;
    const double cx = VtDevice_GetScreenRect().width / 2;
    // The sine goes from 0 up to 1 and back over the slide: size 1 at 0 degrees, 1.35 at 90 and 1
    // again at 180.
    const double swell = 1.0 + 0.35 * std::sin(notice.slide.GetX() * kRadiansPerDegree);
    Vtgraphic_State_Push();
    // Scaling about the notice's own centre lets it swell in place; about another point it would
    // also drift.
    Vtgraphic_ScaleCenter_Set(cx, kNoticeY);
    Vtgraphic_Scale_Set(swell, swell);
    // The inner push holds the black and the 0.45 alpha of the backing, so the frame, icon and
    // text keep their own colours.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(0.45);
    Vtgraphic_Rect_Fill(cx - 199, 84, 400, 44);
    Vtgraphic_State_Pop();
    SpriteDataManager* ui = SpriteSet(kSheetInGameUi);
    const VtSpriteNFrame* frame = ui ? ui->GetFrame(kNoticeFrame) : nullptr;
    if (frame)
        ui->DrawFrame(kNoticeFrame, 0, cx, kNoticeY, 0, 0, 0, 0);
    SpriteDataManager* items = SpriteSet(kSheetCostume);
    if (const VtSpriteNSymbol* icon = items ? items->GetSymbol(item.costumeSymbol) : nullptr) {
        // Taking off the hot spot and half the size centres the icon whatever its hot spot is. A
        // hot spot x of -12 and a width of 40 give 12 - 20 = -8.
        const double ox = -icon->hotSpot.x - icon->sourceRect.width / 2;
        const double oy = -icon->hotSpot.y - icon->sourceRect.height / 2;
        // When the frame is missing its width counts as 0, which puts the icon 70 right of the
        // centre instead of 70 from the frame's left edge.
        const double frameWidth = frame ? frame->bounds.width : 0.0;
        items->DrawSymbol(item.costumeSymbol, cx - frameWidth / 2 + ox + 70, kNoticeY + oy, 0, 0, 0, 1.0, 0);
    }
    const bool counted = item.kind <= kLastCountedKind;
    if (ui)
        ui->DrawSymbol(counted ? kCountSymbol : kDaysSymbol, cx - 129, 104, 0, 0, 0, 1.0, 0);
    // Kinds up to 4 show the level as it is. Later kinds show it divided by 6 and rounded up, so
    // 12 shows as 2 and 13 as 3.
    const int shown = counted ? item.itemLevel : static_cast<int>(std::ceil(item.itemLevel / 6.0));
    NumberFont::GetInstance()->DrawNumber(kNoticeFont, kAlignCentre, static_cast<float>(cx - 94), 104, shown,
                                          NumberFont::kMiddle);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx - 72, 92, 280, 30), item.name, 0,
                                           ItemNameColour::OfGrade(item.grade), 20, 0.0f, false);
    Vtgraphic_State_Pop();
}

void SceneGame::DrawRevival()
{
    SpriteDataManager* sprite = SpriteSet(kSheetUi2);
    if (sprite) {
        // Dereferenced without a test: DrawPlaying calls this method while an offer exists.
        const RevivalOverlay& revival = *m_requests.GetRevival();
        // The deadline and the end of the press are wall clock times, so they must be compared
        // with this clock and not with TimeManager::Now().
        const double wallNow = TimeManager::GetInstance()->GetWallClock();
        sprite->DrawAnimation(kRevivalFrameAnimation, 0, 0, revival.framePosition.x, revival.framePosition.y, 0, 0, 0,
                              1, 1, 1, 0);
        NumberFont* numbers = NumberFont::GetInstance();
        // The cast cuts off the fraction: 4.9 s left shows 4, and 0 appears during the last
        // second. Negative counts are not drawn.
        const int left = static_cast<int>(revival.deadline - wallNow);
        if (left >= 0)
            numbers->DrawNumber(kCountdownFont, kAlignCentre, static_cast<float>(revival.countdownPosition.x),
                                static_cast<float>(revival.countdownPosition.y), left, NumberFont::kMiddle);
        StringManager::GetInstance()->DrawText(revival.messageBox, revival.message.c_str(), 0, kWhite, 22, 0.0f, false);
        DrawRevivalPrice(sprite);
        const VtRect& accept = revival.acceptButton;
        // The pressed look lasts until pressEnd, so a short tap can still be seen.
        const bool pressed = revival.pressEnd >= wallNow;
        sprite->DrawAnimation(pressed ? kAcceptPressedAnimation : kAcceptAnimation, 0, 0, accept.x + accept.width / 2,
                              accept.y + accept.height / 2, 0, 0, 0, 1, 1, 1, 0);
        sprite->DrawFrame(kCancelFrame, 0, revival.cancelButton.x, revival.cancelButton.y, 0, 0, 0, 0);
    }
    // Outside the sprite test, so the shop is drawn over the offer even when the offer's own sheet
    // is not there.
    if (CurrencyShop* shop = m_requests.GetShop())
        shop->Draw();
}

// "price / leaf" and the leaf icon, centred on the screen.
void SceneGame::DrawRevivalPrice(SpriteDataManager* sprite)
{
    const double cx = VtDevice_GetScreenRect().width / 2;
    const RevivalOverlay& revival = *m_requests.GetRevival();
    const float y = static_cast<float>(revival.priceLineY);
    const int leaf = UserDataManager::GetInstance()->GetPlayerValues()->leaf;
    NumberFont* numbers = NumberFont::GetInstance();
    // The price ends 20 left of the slash and the leaf count starts 20 right of it, so longer
    // numbers grow outwards and never run into the slash.
    numbers->DrawNumber(kPriceFont, kAlignRight, static_cast<float>(cx - 20), y, revival.price, NumberFont::kMiddle);
    numbers->DrawString(kLeafFont, kAlignCentre, static_cast<float>(cx), y, "/", NumberFont::kMiddle);
    numbers->DrawNumber(kLeafFont, kAlignLeft, static_cast<float>(cx + 20), y, leaf, NumberFont::kMiddle);
    // The icon moves 21 to the right per digit of the leaf count: 250 has three digits, which puts
    // it at cx + 50 + 63.
    sprite->DrawFrame(kLeafFrame, 0, cx + 50 + 21 * DigitCount(leaf), y, 0, 0, 0, 0);
}

// Black at the fade's alpha: from black at the start, darkening at the end.
void SceneGame::DrawFade()
{
    const float alpha = m_fade.GetX();
    // At alpha 0 the fill would change nothing, so it is skipped.
    if (alpha > 0.0f)
        FillScreen(alpha);
}
