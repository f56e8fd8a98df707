/*
 * Runs the awakening popup from touch to result. OnTouch only records a button; OnUpdate acts on
 * it later through a chain of handlers, where the first one that returns true ends the frame's
 * work. SetArmy has to be called before anything happens, because a state of -1 stops updating,
 * drawing and touch alike. Message boxes are tracked by handles that are -1 while closed. Once a
 * wheel exists it takes over the popup, and its end opens the result popup and finishes this one.
 */
#include "game/popups/levelup/PopupEvolution.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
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
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/popups/levelup/PopupEvolution_Result.h"

#include <cmath>

namespace {

constexpr int kBlueFrame = 196;
constexpr int kLeafFrame = 198;
constexpr int kCompleteFrame = 96;
constexpr double kButtonsBelowCentre = 138.0;
constexpr double kCompleteBelowCentre = 145.0;
constexpr double kButtonSpread = 90.0;
constexpr double kBeforeLeft = 155.0;
constexpr double kAnchorsBelowCentre = 80.0;
constexpr double kEffectWidth = 350.0, kEffectHeight = 90.0;
// These ids are given to AddButton and later asked for with IsButtonClicked, so both sides have to
// use the same constants.
constexpr int kConfirmButton = 11;
constexpr int kCancelButton = 104;

} // namespace

// Defined here rather than in the header, where PopupItemUpgradeRoulette is only declared: the
// unique_ptr member needs the complete type to delete it.
PopupEvolution::PopupEvolution() = default;

// Once a base destructor runs, virtual calls no longer reach this class's overrides, so closing
// has to happen here.
PopupEvolution::~PopupEvolution()
{
    Close();
}

// With a base maximum of 30 and 5 levels per awakening, two awakenings give a cap of 40.
int PopupEvolution::LevelCap(const CharacterProperty& record, int awakening)
{
    return record.baseMaximumLevel + awakening * record.levelsPerEvolution;
}

int PopupEvolution::BluePrice(const CharacterProperty& record, int awakening)
{
    return (awakening + 1) * record.evolutionPrice;
}

// In single precision as the table's floats are: 100 with 0.03 at level 35 gives exactly 10.
int PopupEvolution::LeafPrice(const CharacterProperty& record, int level)
{
    const float base = record.jewelEvolutionPrice;
    if (base <= 0.0f)
        return 0;
    // Rounding the discount up favours the player. A base of 100 with 0.03 at level 20 gives 60
    // off, so the price is 40.
    const float discount = std::ceil(base * record.jewelEvolutionDiscount * static_cast<float>(level));
    const int truncated = static_cast<int>(discount);
    // Beyond 90 % the price stays at a tenth of the base, rounded up, so high levels can't bring
    // it to zero or below.
    if (static_cast<float>(truncated) / base > 0.9f)
        return static_cast<int>(std::ceil(base * 0.1f));
    return static_cast<int>(base) - truncated;
}

bool PopupEvolution::Init(int /*param*/, const char* /*text*/)
{
    m_frameShown = false;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_itemSheet = atlas->Get(kSheetItemPopup);
    m_portraitSheet = atlas->Get(kSheetUi1);
    const VtRect screen = VtDevice_GetScreenRect();
    const double cx = screen.x + screen.width / 2;
    const double cy = screen.y + screen.height / 2;
    m_centre = VtPoint::Make(cx, cy);
    m_closeRect = PopupButtonPress::CloseRectOfPanel(m_itemSheet, kPanelFrame, kCloseFrame, m_centre, kCloseInset);
    // The hit rectangles are sized from the unpressed frames, so holding a button doesn't change
    // the area that counts. FrameRectAt takes the horizontal centre but the top edge.
    m_leftRect = PopupButtonPress::FrameRectAt(m_itemSheet, kLeafFrame, cx - kButtonSpread, cy + kButtonsBelowCentre);
    m_rightRect = PopupButtonPress::FrameRectAt(m_itemSheet, kBlueFrame, cx + kButtonSpread, cy + kButtonsBelowCentre);
    m_completeRect = PopupButtonPress::FrameRectAt(m_itemSheet, kCompleteFrame, cx, cy + kCompleteBelowCentre);
    m_beforeAnchor = VtPoint::Make(cx - kBeforeLeft, cy + kAnchorsBelowCentre);
    m_afterAnchor = VtPoint::Make(cx, cy + kAnchorsBelowCentre);
    return true;
}

// An id outside the first three gets the close button's rectangle.
VtRect PopupEvolution::GetButtonRect(int button) const
{
    switch (button) {
    case kLeftButton:
        return m_leftRect;
    case kRightButton:
        return m_rightRect;
    case kCompleteButton:
        return m_completeRect;
    default:
        return m_closeRect;
    }
}

const CharacterProperty* PopupEvolution::Record() const
{
    return m_armyIndex < 0 ? nullptr : GameDataTable::GetInstance()->FindCharacter(m_armyIndex);
}

// The result can be null, and the price, level and drawing code tests it before reading the slot.
ArmySlot* PopupEvolution::Army() const
{
    return Player()->GetArmy(m_armyIndex);
}

int PopupEvolution::GetBluePrice() const
{
    const CharacterProperty* record = Record();
    const ArmySlot* army = Army();
    return record && army ? BluePrice(*record, army->awakeLevel) : 0;
}

int PopupEvolution::GetLeafPrice() const
{
    const CharacterProperty* record = Record();
    const ArmySlot* army = Army();
    return record && army ? LeafPrice(*record, army->level) : 0;
}

// Relies on m_fullyAwakened from BuildArmyInfo. With a base maximum of 30, 5 levels per awakening
// and one awakening done, the cap is 35 and the result 36; a fully awakened unit keeps its present
// level.
int PopupEvolution::GetLevelAfter() const
{
    const CharacterProperty* record = Record();
    const ArmySlot* army = Army();
    if (!record || !army)
        return 0;
    return m_fullyAwakened ? army->level : LevelCap(*record, army->awakeLevel) + 1;
}

// The index has to be stored first, because BuildArmyInfo and the Army lookup both read it.
// Without a slot for the army, the sprite sets stay as they were.
void PopupEvolution::SetArmy(int state, int armyIndex)
{
    m_state = state;
    m_armyIndex = armyIndex;
    m_shownArmy = armyIndex;
    BuildArmyInfo();
    if (const ArmySlot* army = Army())
        LoadArmySets(army->awakeLevel);
}

// Each awakening has its own set, counted up from the base id: awakening 2 reads kSheetArmy + 2
// and kSheetArmySecond + 2. Zero and below use the base ids.
void PopupEvolution::LoadArmySets(int awakening)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_beforeSet = atlas->Get(awakening > 0 ? kSheetArmy + awakening : kSheetArmy);
    m_afterSet = atlas->Get(awakening > 0 ? kSheetArmySecond + awakening : kSheetArmySecond);
    // Without a second look, the first stands in so that the right-hand unit is still drawn.
    if (!m_afterSet)
        m_afterSet = m_beforeSet;
}

void PopupEvolution::BuildArmyInfo()
{
    const CharacterProperty* record = Record();
    const ArmySlot* army = Army();
    // Released before the early return, so that an army without a record or slot doesn't keep the
    // previous army's text.
    ReleaseEffectText();
    if (!record || !army)
        return;
    const int awakening = army->awakeLevel;
    int cap = LevelCap(*record, awakening);
    // Has to be settled before the two calls at the end: it decides the preview level, and
    // BuildEffectText chooses its text by it.
    m_fullyAwakened = awakening >= record->maximumEvolutions;
    if (m_fullyAwakened)
        cap = army->level;
    // The preview shows the first level that the awakening opens, or the present level when no
    // awakening is left. A cap of 35 previews level 36.
    const int previewLevel = m_fullyAwakened ? cap : cap + 1;
    ReadUnitStats(*record, previewLevel, awakening);
    BuildEffectText(*record, awakening, cap);
}

void PopupEvolution::ReadUnitStats(const CharacterProperty& record, int level, int awakening)
{
    ArmyStatPreview::Measure(kSheetArmy, m_armyIndex, level, awakening, m_stats);
    if (awakening != 1)
        return;
    // The bonuses are in thousandths and are added only at awakening 1: 2000 hit points with a
    // bonus of 150 gain 2000 * 150 / 1000 = 300. The cast drops any fraction.
    m_stats[ArmyStatPreview::kMaxHp] +=
        static_cast<int>(m_stats[ArmyStatPreview::kMaxHp] * static_cast<float>(record.awakenHpBonus) / 1000.0f);
    m_stats[ArmyStatPreview::kMeanAttack] += static_cast<int>(m_stats[ArmyStatPreview::kMeanAttack] *
                                                              static_cast<float>(record.awakenAttackBonus) / 1000.0f);
}

// The numbers fill the text in order, so their sequence has to match its placeholders. With a cap
// of 30 and 5 added levels, the range reads 31 to 35. Dividing a bonus in thousandths by 10 gives
// a percentage, so 150 is shown as 15.
void PopupEvolution::BuildEffectText(const CharacterProperty& record, int awakening, int cap)
{
    TextScript* texts = TextScript::GetInstance();
    const int added = record.levelsPerEvolution;
    std::string text;
    if (m_fullyAwakened)
        text = texts->GetText("evolution_complete");
    else if (awakening == 0)
        text = TextFormat::Fill(texts->GetText("evolution_effect"), {cap + 1, cap + added});
    else
        text = TextFormat::Fill(texts->GetText("evolution_effect_sec"),
                                {static_cast<int>(record.awakenHpBonus / 10.0f),
                                 static_cast<int>(record.awakenAttackBonus / 10.0f), cap + 1, cap + added});
    m_effectText =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, kEffectWidth, kEffectHeight), text.c_str(),
                                                   kLeftAligned, kWhite, kEffectFontSize, 0.0f, true);
}

// Clearing the pointer lets this run again without releasing the string twice, as happens when
// BuildArmyInfo and later OnClose call it.
void PopupEvolution::ReleaseEffectText()
{
    if (m_effectText)
        StringManager::GetInstance()->ReleaseString(m_effectText);
    m_effectText = nullptr;
}

bool PopupEvolution::IsRouletteRunning() const
{
    return m_roulette && !m_roulette->IsFinished();
}

int PopupEvolution::GetShownLevel() const
{
    if (m_heldLevel != -1)
        return m_heldLevel;
    const ArmySlot* army = Army();
    return army ? army->level : 0;
}

int PopupEvolution::GetShownAwakening() const
{
    if (m_heldAwakening != -1)
        return m_heldAwakening;
    const ArmySlot* army = Army();
    return army ? army->awakeLevel : 0;
}

// Has to run before the slot changes, since it copies what the slot holds at that moment. Without
// a slot both values become -1, which makes the getters read the live slot again.
void PopupEvolution::HoldShownValues()
{
    const ArmySlot* army = Army();
    m_heldLevel = army ? army->level : -1;
    m_heldAwakening = army ? army->awakeLevel : -1;
}

void PopupEvolution::OnUpdate()
{
    if (m_state == -1)
        return;
    // The order matters. A wheel, currency box or warning box that is open keeps the request
    // handling below from running, while an unanswered server message returns false and lets it go
    // on.
    if (HandleClick() || UpdateRoulette() || HandleCurrencyBox() || HandleWarningBox() || HandleServerMessage())
        return;
    UpdateHttp();
}

bool PopupEvolution::HandleClick()
{
    const int clicked = m_press.GetClicked();
    if (clicked == -1)
        return false;
    // Cleared before acting, so that one release starts one action and isn't seen again next
    // frame.
    m_press.ClearClicked();
    SoundManager* sounds = SoundManager::GetInstance();
    if (clicked == kLeftButton || clicked == kRightButton) {
        sounds->PlaySound(kSoundSelect);
        TryAwaken(clicked == kLeftButton ? kLeaf : kBlue);
    } else {
        sounds->PlaySound(kSoundClick);
        SetFinished(true);
    }
    return true;
}

// Returns true as long as a wheel exists, so nothing after it in the chain runs. The frame in
// which the wheel stops opens the result.
bool PopupEvolution::UpdateRoulette()
{
    if (!m_roulette)
        return false;
    m_roulette->Update();
    if (!m_roulette->IsFinished())
        return true;
    OpenResult();
    return true;
}

// Holds up the rest of the update until a button is chosen. Either answer returns the state to 0;
// confirming also opens the shop.
bool PopupEvolution::HandleCurrencyBox()
{
    if (m_currencyBox == -1)
        return false;
    if (Popups()->IsButtonClicked(m_currencyBox, kCancelButton)) {
        PopupHandles::CloseAndForget(&m_currencyBox);
        m_state = 0;
    } else if (Popups()->IsButtonClicked(m_currencyBox, kConfirmButton)) {
        PopupHandles::CloseAndForget(&m_currencyBox);
        MoneyManager::GetInstance()->OpenShop();
        m_state = 0;
    }
    return true;
}

bool PopupEvolution::HandleWarningBox()
{
    if (m_warningBox == -1)
        return false;
    if (Popups()->IsButtonClicked(m_warningBox, kConfirmButton)) {
        // The check box has to be read before the handle is forgotten. The tick is stored only on
        // confirming, under flag 5 for leaf and 4 for blue, so cancelling discards it.
        if (Popups()->IsChecked(m_warningBox)) {
            Player()->SetOnceFlag(m_state == kLeaf ? 5 : 4, true);
            Player()->Save();
        }
        PopupHandles::CloseAndForget(&m_warningBox);
        SendAwakeRequest();
    } else if (Popups()->IsButtonClicked(m_warningBox, kCancelButton)) {
        PopupHandles::CloseAndForget(&m_warningBox);
    }
    return true;
}

// Acknowledging the message ends the whole popup, not just the box.
bool PopupEvolution::HandleServerMessage()
{
    if (m_serverMessage == -1 || !Popups()->IsButtonClicked(m_serverMessage, kConfirmButton))
        return false;
    CloseServerMessage();
    SetFinished(true);
    return true;
}

void PopupEvolution::OpenCurrencyBox(bool blue)
{
    m_currencyBox = Popups()->OpenPopup(kPopupMessageBox, 20,
                                        TextScript::GetInstance()->GetText(blue ? "buy_not_blue" : "buy_not_leaf"));
    Popups()->AddButton(m_currencyBox, kConfirmButton);
    Popups()->AddButton(m_currencyBox, kCancelButton);
}

void PopupEvolution::OpenWarningBox(const char* key)
{
    m_warningBox = Popups()->OpenPopup(kPopupMessageBox, 20, TextScript::GetInstance()->GetText(key));
    Popups()->AddButton(m_warningBox, kConfirmButton);
    Popups()->AddButton(m_warningBox, kCancelButton);
    Popups()->AddCheckBox(m_warningBox);
}

void PopupEvolution::ShowServerMessage(const char* key)
{
    // Only one handle is kept, so an earlier message has to be closed before its handle is
    // overwritten.
    CloseServerMessage();
    m_serverMessage = Popups()->OpenPopup(kPopupMessageBox, 24, TextScript::GetInstance()->GetText(key));
    Popups()->AddButton(m_serverMessage, kConfirmButton);
}

void PopupEvolution::CloseServerMessage()
{
    PopupHandles::CloseAndForget(&m_serverMessage);
}

// The handle isn't kept, because no handler here waits for an answer to it.
void PopupEvolution::ShowToast(const char* key)
{
    Popups()->OpenPopup(kPopupAutoText, 24, TextScript::GetInstance()->GetText(key));
}

// The outcome is already decided when the wheel starts; the wheel only shows it, with 1 for
// success and 2 for failure. From here on OnTouch ignores touches and OnDraw draws the wheel
// alone.
void PopupEvolution::StartRoulette(bool success)
{
    m_success = success;
    if (!m_roulette)
        m_roulette = std::make_unique<PopupItemUpgradeRoulette>();
    m_roulette->Init();
    m_roulette->SetMode(1);
    m_roulette->SetResult(success ? 1 : 2);
}

void PopupEvolution::OpenResult()
{
    // Lets the deck panels show the new level and awakening, now that the wheel has stopped.
    ReleaseShownValues();
    const int handle = Popups()->OpenPopup(kPopupEvolutionResult, 0, "");
    // The cast gives null if the popup wasn't found or is of another type; this popup finishes
    // either way.
    if (auto* result = dynamic_cast<PopupEvolution_Result*>(Popups()->FindPopup(handle)))
        result->SetResult(m_armyIndex, m_success);
    SetFinished(true);
}

bool PopupEvolution::OnTouch()
{
    if (m_state == -1 || m_roulette)
        return false;
    std::vector<PopupButtonPress::Target> targets;
    // Only buttons that are on show are offered, so a fully awakened unit can't start another
    // awakening by touch.
    if (m_fullyAwakened) {
        targets.push_back({kCompleteButton, m_completeRect});
    } else {
        targets.push_back({kRightButton, m_rightRect});
        targets.push_back({kLeftButton, m_leftRect});
    }
    targets.push_back({kCloseButton, m_closeRect});
    m_press.Offer(targets, targets);
    return false;
}

void PopupEvolution::OnClose()
{
    // The wheel's own Release has to come before the object is destroyed.
    if (m_roulette)
        m_roulette->Release();
    m_roulette.reset();
    ReleaseEffectText();
    PopupHandles::CloseAndForget(&m_currencyBox);
    PopupHandles::CloseAndForget(&m_warningBox);
}
