/*
 * Runs the base-upgrade page: it selects an upgrade, shows whether its next level can be paid for,
 * and buys it. Init must come first, because Update uses the buttons unchecked. Update takes a
 * finished reply before the other steps, so they work with the new level and balance. A purchase
 * goes from UpdateLevelUpButton through SendLevelUp to PollReply, with m_pendingType naming the
 * upgrade until it is granted, applied or refused. Server-granted and locally applied levels both
 * end in FinishLevelUp.
 */
#include "game/stageselect/deck/BaseLevelUpPanel.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/stageselect/deck/DeckPageRequests.h"

#include <tinyxml.h>

namespace {

constexpr int kLeafCurrency = 1;
constexpr double kLevelUpBlinkSeconds = 1.5;
constexpr float kHighlightSeconds = 0.5f;
constexpr int kBaseTutorial = 11;
constexpr int kManaSpeedType = 2;
constexpr int kManaMaximumType = 1;
constexpr int kManaSpeedAchievement = 13;
constexpr const char* kBaseLevelUpScript = "level_up_base.php";

bool IsLeaf(const LevelUpRow& row)
{
    return row.priceCurrency == kLeafCurrency;
}

int Balance(const LevelUpRow& row)
{
    const PlayerValues* values = Player()->GetPlayerValues();
    return IsLeaf(row) ? values->leaf : values->blue;
}

int UpgradeLevel(int type)
{
    return Player()->GetPlayerValues()->heroUpgrades[type];
}

} // namespace

// Constructor and destructor are defined here because unique_ptr must see the complete
// ButtonObject, which the header only forward-declares.
BaseLevelUpPanel::BaseLevelUpPanel() = default;

BaseLevelUpPanel::~BaseLevelUpPanel()
{
    Release();
}

bool BaseLevelUpPanel::Init(const VtPoint& pageOrigin, const VtPoint& stripOrigin)
{
    m_pageOrigin = pageOrigin;
    m_stripOrigin = stripOrigin;
    m_sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    // Two columns and three rows: type 3 has i % 2 = 1 and i / 2 = 1, so it lies at x + 471, y +
    // 173.
    for (int i = 0; i < kTypeCount; ++i) {
        m_typeButtons[static_cast<size_t>(i)] = std::make_unique<ButtonObject>();
        m_typeButtons[static_cast<size_t>(i)]->Create(pageOrigin.x + 308 + 163 * (i % 2),
                                                      pageOrigin.y + 85 + 88 * (i / 2), 161, 85, false);
    }
    m_levelUpButton = std::make_unique<ButtonObject>();
    m_levelUpButton->Create(pageOrigin.x + 160, pageOrigin.y + 90, 118, 138, true);
    return true;
}

// Each button is released before its object is destroyed, and the emptied pointers let the
// destructor call this again after an explicit Release.
void BaseLevelUpPanel::Release()
{
    for (auto& button : m_typeButtons) {
        if (button)
            button->Release();
        button.reset();
    }
    if (m_levelUpButton)
        m_levelUpButton->Release();
    m_levelUpButton.reset();
}

// `level` is the level already reached: with base price 100 and 50 per level, going from 3 to 4
// costs 100 + 50 * 3 = 250.
int BaseLevelUpPanel::NextLevelPrice(const LevelUpRow& row, int level)
{
    return row.basePrice + row.pricePerLevel * level;
}

// Type 3 subtracts the effect, the others add it. Types 2 and up count it in tenths and drop the
// fraction: at level 5 with 5 per level the effect is 25, so type 3 gives 97.5, returned as 97,
// and type 2 gives 102.
int BaseLevelUpPanel::EffectValue(const LevelUpRow& row, int type, int level)
{
    const int effect = level * row.effectPerLevel;
    switch (type) {
    case 0:
        return effect + row.value7;
    case 1:
        return 100 + effect;
    case 3:
        return static_cast<int>(100.0 - effect / 10.0);
    default:
        return static_cast<int>(100.0 + effect / 10.0);
    }
}

const LevelUpRow* BaseLevelUpPanel::SelectedRow() const
{
    return GameDataTable::GetInstance()->GetLevelUpRow(m_selectedType);
}

int BaseLevelUpPanel::SelectedLevel() const
{
    return UpgradeLevel(m_selectedType);
}

void BaseLevelUpPanel::Update()
{
    PollReply();
    UpdateTypeButtons();
    UpdateLook();
    UpdateHighlight();
    UpdateLevelUpButton();
    HandlePopup();
}

void BaseLevelUpPanel::UpdateTypeButtons()
{
    for (int i = 0; i < kTypeCount; ++i) {
        if (!m_typeButtons[static_cast<size_t>(i)]->IsClicked())
            continue;
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        m_selectedType = i;
    }
}

// Does nothing outside tutorial category 11. At most one step completes per call: for {10, 12} an
// active 10 is completed and 12 is not looked at, even if completing 10 makes it active.
void BaseLevelUpPanel::CompleteTutorialStep(std::initializer_list<int> steps) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kBaseTutorial)
        return;
    for (int step : steps) {
        if (tutorial->IsStepActive(step)) {
            tutorial->CompleteStep();
            return;
        }
    }
}

// Affordable, unaffordable or at the maximum; every 1.5 s the button blinks to its price.
void BaseLevelUpPanel::UpdateLook()
{
    const double now = TimeManager::Now();
    if (m_blinkStart == 0.0)
        m_blinkStart = now;
    if (m_selectedType == kManaSpeedType)
        CompleteTutorialStep({9});
    else if (m_selectedType == kManaMaximumType)
        CompleteTutorialStep({11});
    const LevelUpRow* row = SelectedRow();
    if (!row)
        return;
    const int level = SelectedLevel();
    if (level < row->maximumLevel) {
        // A balance equal to the price is enough. At the maximum m_price keeps its old value,
        // which is not drawn because that look shows no price.
        m_price = NextLevelPrice(*row, level);
        m_look = Balance(*row) < m_price ? kLookUnaffordable : kLookAffordable;
    } else {
        m_look = kLookMaximum;
    }
    if (now - m_blinkStart >= kLevelUpBlinkSeconds) {
        m_blink = !m_blink;
        m_blinkStart = now;
    }
    // The price look replaces the status look only after the status was worked out afresh, so the
    // next blink has nothing to restore. The maximum has no price to blink to.
    if (m_blink && m_look != kLookMaximum)
        m_look = IsLeaf(*row) ? kLookLeafPrice : kLookBluePrice;
}

// Starts a new half-second run when the last has ended and swaps the ends for the next, so the
// value goes 1.0 to 0.3, then 0.3 to 1.0, and a full pulse takes one second.
void BaseLevelUpPanel::UpdateHighlight()
{
    m_highlight.Update();
    if (m_highlight.IsActive())
        return;
    m_highlight.Start(m_highlightFrom, 0.0f, m_highlightTo, 0.0f, kHighlightSeconds, Tween::kLinear);
    std::swap(m_highlightFrom, m_highlightTo);
}

void BaseLevelUpPanel::UpdateLevelUpButton()
{
    if (!m_levelUpButton->IsClicked())
        return;
    const LevelUpRow* row = SelectedRow();
    const int level = SelectedLevel();
    if (row && level >= row->maximumLevel) {
        SoundManager::GetInstance()->PlaySound(kSoundRefused);
        return;
    }
    SoundManager::GetInstance()->PlaySound(kSoundSelect);
    if (!row)
        return;
    const int price = NextLevelPrice(*row, level);
    if (Balance(*row) < price) {
        DeckPageRequests::Close(&m_popup);
        m_popup = DeckPageRequests::OpenShortage(IsLeaf(*row));
        // Tells HandlePopup that the shop button of this message opens the shop.
        m_openShop = true;
        return;
    }
    DeckPageRequests::Close(&m_popup);
    m_popup = DeckPageRequests::OpenWaiting();
    CompleteTutorialStep({10, 12});
    SendLevelUp();
}

void BaseLevelUpPanel::SendLevelUp()
{
    // Kept apart from m_selectedType, since another type can be selected before the reply arrives.
    m_pendingType = m_selectedType;
    RequestParams params;
    params.SetInt("seq", Player()->GetUserSeq()).SetInt("byTypeIDX", m_selectedType);
    DeckPageRequests::Send(HP_LEVELUP_BASE, kBaseLevelUpScript, params);
}

void BaseLevelUpPanel::HandlePopup()
{
    if (m_popup == -1)
        return;
    if (Popups()->IsButtonClicked(m_popup, DeckPageRequests::kShopButton)) {
        DeckPageRequests::Close(&m_popup);
        if (m_openShop)
            MoneyManager::GetInstance()->OpenShop();
        m_openShop = false;
    } else if (Popups()->IsButtonClicked(m_popup, DeckPageRequests::kCloseButton)) {
        DeckPageRequests::Close(&m_popup);
        m_openShop = false;
    }
}

// The reply can carry another request's id, since Send may upload a waiting save first. With
// status 2 it goes to RecvSaveData; otherwise the level-up is applied on the device.
void BaseLevelUpPanel::PollReply()
{
    RXHttp* http = RXHttp::GetInstance();
    RXHttpRequest* reply = http->TakeOwnResponse(HP_LEVELUP_BASE);
    if (!reply)
        return;
    if (reply->id == HP_LEVELUP_BASE)
        OnLevelUpReply(*reply);
    else if (reply->status == 2)
        http->RecvSaveData(reply, true);
    else
        ApplyLevelUpLocally();
}

// TakeVerdict runs one of the callbacks before it returns, so capturing `this` is enough. A
// refusal clears the pending type and leaves level and balances as they were.
void BaseLevelUpPanel::OnLevelUpReply(const RXHttpRequest& reply)
{
    DeckPageRequests::Close(&m_popup);
    DeckPageRequests::TakeVerdict(
        reply, [this] { ApplyLevelUpLocally(); }, [this](const TiXmlElement& server) { ApplyLevelUp(server); },
        [this](const TiXmlElement& server) {
            m_pendingType = -1;
            m_popup =
                DeckPageRequests::OpenMessage(DeckPageRequests::kMessageParam, XmlGetChildText(&server, "szMessage"),
                                              {DeckPageRequests::kShopButton, DeckPageRequests::kCloseButton});
        });
}

void BaseLevelUpPanel::ApplyLevelUp(const TiXmlElement& server)
{
    const int type = XmlGetChildInt(&server, "byTypeIDX");
    const int level = XmlGetChildInt(&server, "byTypeLevel");
    const int blue = XmlGetChildInt(&server, "nMyBlue");
    const int leaf = XmlGetChildInt(&server, "nMyLeaf");
    const PlayerValues* values = Player()->GetPlayerValues();
    // Logged before the setters, because the amounts spent are the old balances minus the new
    // ones: 500 blue before and 250 in the reply log 250.
    GameLogManager::GetInstance()->LogBaseLevelUp(type, level, values->blue - blue, values->leaf - leaf);
    Player()->SetHeroUpgradeLevel(type, level);
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    FinishLevelUp(type);
}

// The level-up asked for, raised on the device and kept in the pending player-data file.
void BaseLevelUpPanel::ApplyLevelUpLocally()
{
    DeckPageRequests::Close(&m_popup);
    const int type = m_pendingType;
    // With no level-up pending the type is -1 and nothing is charged.
    const LevelUpRow* row = type >= 0 ? GameDataTable::GetInstance()->GetLevelUpRow(type) : nullptr;
    if (!row)
        return;
    // Read before the level is raised, as the price depends on the old level.
    const int level = UpgradeLevel(type);
    Player()->SetHeroUpgradeLevel(type, level + 1);
    const int price = NextLevelPrice(*row, level);
    if (IsLeaf(*row))
        Player()->SetLeaf(Player()->GetPlayerValues()->leaf - price);
    else
        Player()->SetBlue(Player()->GetPlayerValues()->blue - price);
    FinishLevelUp(type);
    Player()->SaveDataFile();
}

void BaseLevelUpPanel::FinishLevelUp(int type)
{
    SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
    DeckPageRequests::CheckAchievements({DeckPageRequests::kBlueAchievement, DeckPageRequests::kLeafAchievement});
    if (type == kManaSpeedType)
        DeckPageRequests::CheckAchievements({kManaSpeedAchievement});
    m_levelUpTime = TimeManager::Now();
    m_pendingType = -1;
}

// The level-up button is asked first, and the first button to accept ends the search. The null
// checks let this be called before Init or after Release.
bool BaseLevelUpPanel::Touch()
{
    if (m_levelUpButton && m_levelUpButton->Touch())
        return true;
    for (auto& button : m_typeButtons) {
        if (button && button->Touch())
            return true;
    }
    return false;
}
