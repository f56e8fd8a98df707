/*
 * Shows how an awakening attempt ended and offers either an OK button or another try. Init fetches
 * the sheet and lays out the rectangles, SetResult supplies the army and the outcome, and nothing
 * is drawn until both have run. From then on m_success decides texts, banner, main button and the
 * meaning of a click. OnTouch only feeds m_press; OnDraw reads the held button from it and
 * OnUpdate the finished click, which closes the popup or first starts a new attempt. Level and
 * price are looked up from the player's army whenever they are needed, not stored here.
 */
#include "game/popups/levelup/PopupEvolution_Result.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/levelup/PopupEvolution.h"

namespace {

constexpr int kPanelFrame = 189;
constexpr int kCloseFrame = 1;
constexpr int kOkFrame = 96, kOkPressedFrame = 97;
constexpr int kRetryFrame = 196, kRetryPressedFrame = 197;
constexpr int kSuccessBanner = 190, kFailureBanner = 191;
constexpr int kFailureMark = 192;
constexpr double kTextWidth = 300.0, kTextHeight = 90.0;
constexpr int kNameFontSize = 22, kBonusFontSize = 16, kRetryFontSize = 20;
constexpr double kUnitScale = 1.5;
constexpr double kHeldCloseScale = 1.15;
constexpr int kPriceFont = 10;
constexpr int kAwakeningAchievement = 8;
// Checked after success and failure alike, unlike kAwakeningAchievement, which needs a success.
constexpr int kAchievementsAfterAttempt[] = {3, 4};

} // namespace

PopupEvolution_Result::~PopupEvolution_Result()
{
    // Runs while the object is still of this class, so a virtual call can reach this OnClose; from
    // the base destructor it no longer could.
    Close();
}

bool PopupEvolution_Result::Init(int /*param*/, const char* /*text*/)
{
    m_frameShown = false;
    m_itemSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetItemPopup);
    const VtRect screen = VtDevice_GetScreenRect();
    const double cx = screen.x + screen.width / 2;
    const double cy = screen.y + screen.height / 2;
    // Everything is placed from this centre. On a 960 by 640 screen starting at 0, 0 it is (480,
    // 320), which puts OK at (480, 432), retry at (480, 425) and the unit's anchor at (364, 374).
    m_centre = VtPoint::Make(cx, cy);
    m_closeRect = PopupButtonPress::CloseRectOfPanel(m_itemSheet, kPanelFrame, kCloseFrame, m_centre, kCloseInset);
    m_okRect = PopupButtonPress::FrameRectAt(m_itemSheet, kOkFrame, cx, cy + 112);
    m_retryRect = PopupButtonPress::FrameRectAt(m_itemSheet, kRetryFrame, cx, cy + 105);
    m_anchor = VtPoint::Make(cx - 116, cy + 54);
    return true;
}

// Reads the live record and gives 0 when the army isn't found, which leads OnDraw to the plain
// army sheet.
int PopupEvolution_Result::Awakening() const
{
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(m_armyIndex);
    return army ? army->awakeLevel : 0;
}

int PopupEvolution_Result::GetRetryPrice() const
{
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_armyIndex);
    return record ? PopupEvolution::BluePrice(*record, Awakening()) : 0;
}

// Both members are set first because BuildTexts works from them, not from the arguments.
void PopupEvolution_Result::SetResult(int armyIndex, bool success)
{
    m_armyIndex = armyIndex;
    m_success = success;
    if (SpriteDataManager* armySet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy))
        m_firstFrame = armySet->GetAnimationFrameRect(static_cast<uint8_t>(armyIndex * kAnimationsPerArmy), 0, 0);
    BuildTexts();
    SoundManager::GetInstance()->PlaySound(success ? kSoundChime : kSoundFailure);
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (success)
        achievements->FindNewlyCompleted(kAwakeningAchievement);
    for (int kind : kAchievementsAfterAttempt)
        achievements->FindNewlyCompleted(kind);
}

void PopupEvolution_Result::BuildTexts()
{
    // Frees the strings of an earlier result, so SetResult can be called again without leaking
    // them.
    ReleaseTexts();
    StringManager* strings = StringManager::GetInstance();
    TextScript* texts = TextScript::GetInstance();
    const VtRect box = VtRect::Make(0, 0, kTextWidth, kTextHeight);
    if (!m_success) {
        // A failure has only this text; m_nameText stays null and OnDraw leaves it out.
        m_effectText = strings->CreateString(box, texts->GetText("evolution_retry"), kLeftAligned, kWhite,
                                             kRetryFontSize, 0.0f, true);
        return;
    }
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_armyIndex);
    if (!record)
        return;
    const int awakening = Awakening();
    const int cap = PopupEvolution::LevelCap(*record, awakening);
    const int added = record->levelsPerEvolution;
    // The range covers the levels the newest awakening opened: a cap of 40 with 10 levels per
    // evolution shows 31 to 40. Only from the second awakening on are the bonuses shown too, in
    // tenths and cut to whole numbers, so 250 appears as 25.
    const std::string effect =
        awakening == 1 ? TextFormat::Fill(texts->GetText("evolution_effect"), {cap - added + 1, cap})
                       : TextFormat::Fill(texts->GetText("evolution_effect_res"),
                                          {static_cast<int>(record->awakenHpBonus / 10.0f),
                                           static_cast<int>(record->awakenAttackBonus / 10.0f), cap - added + 1, cap});
    m_nameText = strings->CreateString(box, record->name, kLeftAligned, kWhite, kNameFontSize, 0.0f, true);
    m_effectText = strings->CreateString(box, effect.c_str(), kLeftAligned, kWhite, kBonusFontSize, 0.0f, true);
}

void PopupEvolution_Result::ReleaseTexts()
{
    StringManager* strings = StringManager::GetInstance();
    for (StringUnit** text : {&m_nameText, &m_effectText}) {
        // Setting the pointer to null lets BuildTexts and OnClose both call this without releasing
        // a string twice.
        if (*text)
            strings->ReleaseString(*text);
        *text = nullptr;
    }
}

void PopupEvolution_Result::OnUpdate()
{
    const int clicked = m_press.GetClicked();
    // Cleared right after reading, so one click is acted on once.
    m_press.ClearClicked();
    if (clicked == kCloseClick) {
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        SetFinished(true);
    } else if (clicked == kRetryClick) {
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        Retry();
        SetFinished(true);
    }
}

// Opens the awakening popup and then finds it by type to get at the object; if it isn't there,
// nothing is sent. SetArmy has to come before TryAwaken, which reads the army and its price. The
// kBlueRetry kind skips the warning and raises the retry count, but the blue balance is still
// checked.
void PopupEvolution_Result::Retry()
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->OpenPopup(kPopupEvolution, 0, "");
    if (auto* awakening = dynamic_cast<PopupEvolution*>(popups->FindPopupByType(kPopupEvolution))) {
        awakening->SetArmy(1, m_armyIndex);
        awakening->TryAwaken(PopupEvolution::kBlueRetry);
    }
}

VtPoint PopupEvolution_Result::GetUnitPoint() const
{
    VtPoint point = m_anchor;
    // Armies 8 to 11 stand 40 higher, and 8 and 10 also 10 further left: from an anchor of (364,
    // 374) army 8 goes to (354, 334) and army 9 to (364, 334).
    if (m_armyIndex == 8 || m_armyIndex == 10)
        point = VtPoint::Make(point.x - 10, point.y - 40);
    else if (m_armyIndex == 9 || m_armyIndex == 11)
        point = VtPoint::Make(point.x, point.y - 40);
    return point;
}

void PopupEvolution_Result::OnDraw()
{
    if (m_armyIndex == -1 || !m_itemSheet)
        return;
    const double cx = m_centre.x, cy = m_centre.y;
    m_itemSheet->DrawFrame(kPanelFrame, 0.0, cx, cy, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    const int awakening = Awakening();
    // Awakened looks have sheets of their own right after the plain one, so awakening 2 uses
    // kSheetArmy + 2. If that sheet can't be had, the plain one stands in.
    SpriteDataManager* armySet = atlas->Get(awakening > 0 ? kSheetArmy + awakening : kSheetArmy);
    if (!armySet)
        armySet = atlas->Get(kSheetArmy);
    const int animation = m_armyIndex * kAnimationsPerArmy;
    const VtPoint point = GetUnitPoint();
    if (armySet)
        armySet->DrawAnimation(animation, GameTime(), 0.0, point.x, point.y, 0.0, 0.0, 0.0, kUnitScale, kUnitScale, 1.0,
                               SpriteDataManager::kFlipLeftRight);
    StringManager* strings = StringManager::GetInstance();
    if (m_nameText)
        strings->DrawStringColor(VtPoint::Make(cx - 39, cy - 70), m_nameText, kWhite);
    if (m_effectText)
        strings->DrawStringColor(VtPoint::Make(cx - 37, cy - 30), m_effectText, kWhite);
    m_itemSheet->DrawFrame(m_success ? kSuccessBanner : kFailureBanner, 0.0, cx + 5, cy - 129, 0.0, 0.0, 0.0,
                           SpriteDataManager::kFlipNone);
    const int held = m_press.GetHeld();
    if (m_success) {
        PopupButtonPress::DrawFrame(m_itemSheet, held == kMainButton ? kOkPressedFrame : kOkFrame, m_okRect);
    } else {
        // Needs the army sheet, because the mark is placed by the animation's current step.
        if (armySet)
            DrawFailureMark(armySet, animation, point);
        PopupButtonPress::DrawFrame(m_itemSheet, held == kMainButton ? kRetryPressedFrame : kRetryFrame, m_retryRect);
        // Measured from the button's lower right corner, so the price moves with the button: a
        // right edge at 600 ends the number at 544.
        NumberFont::GetInstance()->DrawNumber(
            kPriceFont, kAlignRight, static_cast<float>(m_retryRect.x + m_retryRect.width - 56),
            static_cast<float>(m_retryRect.y + m_retryRect.height - 17), GetRetryPrice(), NumberFont::kMiddle);
    }
    // The close button has one frame only, so being held shows as a larger size.
    PopupButtonPress::DrawFrame(m_itemSheet, kCloseFrame, m_closeRect, held == kCloseButton ? kHeldCloseScale : 1.0);
}

// The mark follows the step the unit shows now.
void PopupEvolution_Result::DrawFailureMark(SpriteDataManager* armySet, int animation, const VtPoint& point)
{
    // A negative step is replaced by 0, so a valid frame is always asked for.
    const int step = armySet->GetAnimationStep(animation, GameTime());
    const VtRect rect = armySet->GetAnimationFrameRect(static_cast<uint8_t>(animation), step < 0 ? 0 : step, 0);
    // The first frame's width is a fixed offset while rect follows the step. With the unit at
    // (364, 374), a width of 60 and a rect at (-20, -80), the mark lands at (422, 269).
    m_itemSheet->DrawFrame(kFailureMark, 0.0, point.x + m_firstFrame.width + rect.x + 18, point.y - 20 + rect.y - 5,
                           0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

// Offers only the main button that is drawn, so the hidden one can't be pressed. On success OK and
// close both report kCloseClick, and kRetryClick can come only from a failure.
bool PopupEvolution_Result::OnTouch()
{
    const VtRect& main = m_success ? m_okRect : m_retryRect;
    std::vector<PopupButtonPress::Target> press = {{kMainButton, main}, {kCloseButton, m_closeRect}};
    std::vector<PopupButtonPress::Target> release;
    if (m_success)
        release = {{kCloseClick, m_okRect}, {kCloseClick, m_closeRect}};
    else
        release = {{kRetryClick, m_retryRect}, {kCloseClick, m_closeRect}};
    m_press.Offer(press, release);
    return false;
}

void PopupEvolution_Result::OnClose()
{
    ReleaseTexts();
}
