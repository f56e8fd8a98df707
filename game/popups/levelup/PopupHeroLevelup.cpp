/*
 * Runs the level-up notice as a small sequence over m_step, from -1 through 0 to 1. Init works out
 * the gains since the battle began, which choose the panel and decide whether a soul flies. The
 * updates then start the badge, and a touch on OK sets a closing time that a later update checks.
 * Once m_showing is false, updating and drawing both stop, and IsFinished tells the owner.
 */
#include "game/popups/levelup/PopupHeroLevelup.h"

#include "engine/platform/device/VtDevice.h"
#include "game/battle/BattleStartSoul.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupTouchArea.h"
#include "game/units/UnitSoulEffect.h"

#include <algorithm>

namespace {

constexpr int kPanelAnimation = 1;
constexpr int kMaxSoulPanel = 105;
constexpr int kPlainPanel = 88;
constexpr int kOkAnimation = 11;
constexpr int kOkClosingAnimation = 12;
constexpr int kBadgeAnimation = 5;
constexpr int kLevelFont = 2;
constexpr int kPetCostume = 1;
constexpr double kOkWidth = 160.0, kOkHeight = 40.0;
// A fixed screen position, not derived from m_centre, so it doesn't move with the screen size.
const VtPoint kSoulCounter = VtPoint::Make(780, 20);

void DrawStill(SpriteDataManager* sheet, int animation, double x, double y)
{
    sheet->DrawAnimation(animation, 0.0, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}

} // namespace

PopupHeroLevelup::PopupHeroLevelup()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    m_badgePoint = VtPoint::Make(m_centre.x, m_centre.y - 58);
    // The 80 is half of kOkWidth and has to change with it to keep the button centred. A 960 by
    // 640 screen gives a rectangle at (400, 460).
    m_okRect = VtRect::Make(m_centre.x - 80, m_centre.y + 140, kOkWidth, kOkHeight);
}

PopupHeroLevelup::~PopupHeroLevelup() = default;

bool PopupHeroLevelup::Init(int /*param*/, const char* /*text*/)
{
    m_frameShown = false;
    SoundManager::GetInstance()->PlaySound(kSoundFanfare);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_popupSheet = atlas->Get(kSheetUi2);
    atlas->SetupHeroSprites();
    LoadCompanion();
    UserDataManager* player = UserDataManager::GetInstance();
    m_heroLevel = player->GetLevel();
    const PlayerValues* values = player->GetPlayerValues();
    // Souls spent since the battle began would make the difference negative, so it stops at 0: 9
    // now against 6 gives 3, while 5 against 8 gives 0.
    m_soulGain = std::max(0, values->soul - BattleStartSoul);
    m_maxSoulGain = std::max(0, values->maxSoul - BattleStartMaxSoul);
    return true;
}

void PopupHeroLevelup::LoadCompanion()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    // Without a selected pet the first pet's sheet is used.
    m_companion = atlas->Get(kSheetFirstPet + (pet ? pet->petType : 0));
    // Costumes count from 0 and pet levels from 1, so level 3 wears costume 2; level 0 leaves the
    // costume as it is.
    if (m_companion && pet && pet->petLevel != 0)
        m_companion->SetCostume(kPetCostume, pet->petLevel - 1);
}

int PopupHeroLevelup::GetPanelAnimation() const
{
    return m_maxSoulGain > 0 ? kMaxSoulPanel : kPlainPanel;
}

void PopupHeroLevelup::OnUpdate()
{
    if (!m_showing)
        return;
    PopupWindow::OnUpdate();
    // The first update only moves to step 0 and the second starts the badge. The closing time is
    // looked at from the third on, so an OK touched earlier still lets the badge start.
    if (m_step == -1) {
        m_step = 0;
    } else if (m_step == 0) {
        StartBadge();
    } else if (m_closing && TimeManager::Now() > m_closeTime) {
        // Nothing more is drawn, the dimming included.
        m_showing = false;
        m_background = false;
    }
    if (m_soulEffect) {
        m_soulEffect->Update();
        // Dropped in the same update in which it ends, so OnDraw doesn't draw a finished effect.
        if (!m_soulEffect->IsAlive())
            m_soulEffect.reset();
    }
}

// Runs once, because it leaves m_step at 1. A gain of 2 souls starts the badge without the flying
// soul, a gain of 3 starts both.
void PopupHeroLevelup::StartBadge()
{
    if (m_soulGain >= kSoulEffectGain && !m_soulEffect) {
        m_soulEffect = std::make_unique<UnitSoulEffect>(
            nullptr, SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf), m_badgePoint, kSoulCounter, 2);
        m_soulEffect->SetMode(UnitSoulEffect::kStamina);
    }
    m_badgeStart = TimeManager::Now();
    m_badgeStarted = true;
    m_step = 1;
}

void PopupHeroLevelup::OnDraw()
{
    if (!m_showing || !m_popupSheet)
        return;
    const double cx = m_centre.x, cy = m_centre.y;
    DrawStill(m_popupSheet, kPanelAnimation, cx, cy);
    DrawStill(m_popupSheet, GetPanelAnimation(), cx, cy + 25);
    if (m_companion)
        m_companion->DrawAnimation(0, TimeManager::Now(), 0.0, cx - 120, cy + 80, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                   SpriteDataManager::kFlipLeftRight);
    DrawOkButton();
    if (m_badgeStarted) {
        NumberFont::GetInstance()->DrawNumber(kLevelFont, kCentred, static_cast<float>(cx - 20),
                                              static_cast<float>(cy - 58), m_heroLevel, NumberFont::kMiddle);
        // Time counts from the badge's own start, so the animation plays from its beginning, over
        // the level number drawn just before. The companion simply loops on the clock.
        m_popupSheet->DrawAnimation(kBadgeAnimation, TimeManager::Now() - m_badgeStart, 0.0, m_badgePoint.x,
                                    m_badgePoint.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    }
    if (m_soulEffect)
        m_soulEffect->Draw();
}

// The picture's middle at the rectangle's middle, wherever the sheet puts its hot spot, so
// the button shows where it takes touches.
void PopupHeroLevelup::DrawOkButton()
{
    const int animation = m_closing ? kOkClosingAnimation : kOkAnimation;
    const VtRect picture = AnimationBounds(animation);
    // Subtracting the picture's own offset cancels the hot spot: with the rectangle at x 400 and
    // 160 wide, a picture at -70 and 140 wide is drawn at 480 and covers 410 to 550.
    DrawStill(m_popupSheet, animation, m_okRect.x + (m_okRect.width - picture.width) / 2 - picture.x,
              m_okRect.y + (m_okRect.height - picture.height) / 2 - picture.y);
}

bool PopupHeroLevelup::OnTouch()
{
    // Further touches are ignored while closing, so they can't push m_closeTime back or repeat the
    // click sound.
    if (m_closing)
        return false;
    if (PopupTouchArea::FirstFingerBeganIn(m_okRect)) {
        m_closing = true;
        m_closeTime = TimeManager::Now() + kCloseDelay;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    }
    return PopupWindow::OnTouch();
}
