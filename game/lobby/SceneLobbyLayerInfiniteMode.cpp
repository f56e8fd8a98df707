/*
 * Builds the home screen's menu from a fixed table and turns taps into actions. BuildEntries
 * copies the table, adds the screen size, creates a button per visible entry and sets the event
 * badges. Touches only mark buttons; Update later collects the click and PerformEntry either opens
 * a mode of the social panel, asks the lobby for another layer or changes the scene. Init has to
 * run before the regular updates, since it creates the social panel they use. Once m_leaving is
 * set, Update does nothing more.
 */
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "game/social/hub/PopupSocial.h"

namespace {

// One row per entry, in the order of the Entry enum, since the row number is the entry index. The
// position is an offset from the anchor, and armyUnit is -1 for entries that do not depend on
// owning a unit.
struct EntryLayout {
    int anchor;
    double x, y;
    uint32_t normalPicture, pressedPicture;
    int badgeCorner;
    int badgeStyle;
    int armyUnit;
};

constexpr int C = LobbyMenuEntry::kCentre;
constexpr int BL = LobbyMenuEntry::kBottomLeft;
constexpr int BR = LobbyMenuEntry::kBottomRight;

const EntryLayout kEntryTable[SceneLobbyLayerInfiniteMode::kEntryCount] = {
    {C, 107, -201, 0, 0, 3, 0, -1},
    {C, -360, -55, 3, 3, 4, 0, 4},
    {C, -36, 105, 4, 4, 4, 0, 5},
    {C, -50, -176, 2, 2, 3, 0, 1},
    {C, 248, -35, 1, 1, 3, 0, 0},
    {BL, 8, -72, 5, 5, 4, 1, -1},
    {BL, 79, -65, 6, 6, 4, 1, -1},
    {BL, 137, -65, 7, 7, 4, 1, -1},
    {BR, -250, -65, 10, 10, 3, 1, -1},
    {BR, -193, -65, 9, 9, 3, 1, -1},
    {BR, -134, -65, 8, 8, 3, 1, -1},
    {BL, 195, -65, 17, 17, 4, 1, -1},
    {BL, 203, -65, 18, 18, 4, 1, -1},
    {BR, -75, -72, 19, 19, 3, 1, -1},
    {BL, 197, -65, 20, 20, 4, 1, -1},
    {BL, 147, -190, LobbyMenuEntry::Frame(0), LobbyMenuEntry::Frame(1), 0, 0, -1},
    {BL, 147, -140, LobbyMenuEntry::Frame(2), LobbyMenuEntry::Frame(3), 0, 0, -1},
};

// Without the pet combination the bottom-right entries shift right; the pet entry leaves the screen.
constexpr double kNoPetCombineShift = 68.0;
// Large enough to push the pet entry past the right edge: -75 + 1068 puts it 993 to the right of
// the screen, while an entry at -250 only moves to -182.
constexpr double kNoPetCombinePetShift = 1068.0;

// The event-mask bits of the entries' badges: {entry, bit of A, bit of C}.
struct EventBadge {
    int entry, bitA, bitC;
};
// Entry 3, for example, shows badge A when bit 13 is set and badge C when bit 2 is set.
const EventBadge kEventBadges[] = {{0, 11, 0}, {3, 13, 2}, {4, 12, 1}, {6, 15, 4}, {10, 14, 3}, {13, 23, 22}};
constexpr int kShopBadgeBFirstBit = 24;
constexpr int kShopBadgeBLastBit = 29;

constexpr int kSpecialWorlds = 4;
constexpr int kStageSelectScene = 5;
constexpr int kBattleScene = 3;
constexpr int kMaximumDeckSlots = 6;
constexpr int kLastAutoSkill = 7;
constexpr int kBannerParam = 24;
constexpr int kSignUpParam = 20;

bool IsBitSet(uint64_t mask, int bit)
{
    return (mask >> bit) & 1u;
}

// Keeps one slot per deck position below `slots` for the owned records (owned byte first,
// deck position third), then fills the free positions from `fillFrom` down to 0.
template <class Record, class Lookup> void FillDeck(Lookup lookup, int count, int fillFrom, int slots)
{
    // The array has room for six positions, so callers must clamp `slots` to kMaximumDeckSlots
    // first.
    bool taken[kMaximumDeckSlots] = {};
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        Record* record = lookup(i);
        if (!record || !record->owned || record->deckPosition < 0)
            continue;
        // The lowest index wins a contested position; the loser goes back to -1 and may be placed
        // again below. With three slots, units 0 and 4 both at position 1 and unit 7 without one,
        // unit 0 stays at 1, then slot 0 goes to unit 7 and slot 2 to unit 4.
        if (record->deckPosition >= slots || taken[record->deckPosition]) {
            record->deckPosition = -1;
            continue;
        }
        taken[record->deckPosition] = true;
        ++placed;
    }
    // Stops once every slot is filled. A slot for which no owned record is left simply stays
    // empty.
    for (int slot = 0; slot < slots && placed < slots; ++slot) {
        if (taken[slot])
            continue;
        for (int i = fillFrom; i >= 0; --i) {
            Record* record = lookup(i);
            if (record && record->owned && record->deckPosition < 0) {
                record->deckPosition = static_cast<int8_t>(slot);
                taken[slot] = true;
                ++placed;
                break;
            }
        }
    }
}

} // namespace

SceneLobbyLayerInfiniteMode::SceneLobbyLayerInfiniteMode(int /*layerId*/, ChangeSceneCallback callback)
    : SceneLayer(callback)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_menuSheet = atlas->Get(kSheetLobbyButton1);
    if (!m_menuSheet)
        VtDebug_Log("SceneLobbyLayerInfiniteMode : menu sheet %d missing, no entries drawn", kSheetLobbyButton1);
    // The camp picture follows the last played value; when that sheet is missing, the base lobby
    // sheet is used instead.
    m_campSheet = atlas->Get(kSheetLobby + UserDataManager::GetInstance()->GetOptions()->lastPlayed[0]);
    if (!m_campSheet)
        m_campSheet = atlas->Get(kSheetLobby);
    // Needs the menu sheet fetched above, because the size of each entry and its button comes from
    // its picture.
    BuildEntries();
    VtCorvaPop::GetInstance()->Callback_Set(&SceneLobbyLayerInfiniteMode::OnNoticeView);
}

// Closes the panel before deleting it, ends any tutorial category and completes the deck, so the
// deck is also filled and saved when the player leaves by way of another lobby screen.
SceneLobbyLayerInfiniteMode::~SceneLobbyLayerInfiniteMode()
{
    if (m_social) {
        m_social->Close();
        delete m_social;
    }
    TutorialManager::GetInstance()->SetCategory(-1);
    for (std::unique_ptr<ButtonObject>& button : m_buttons)
        button.reset();
    FillEmptyDeckSlots();
}

// A picture value is either a symbol number or a marked frame number. All frame pictures are given
// the bounds of frame 0, whichever frame they name. A missing sheet, symbol or frame gives a
// default point.
VtPoint SceneLobbyLayerInfiniteMode::PictureSize(uint32_t picture) const
{
    if (!m_menuSheet)
        return VtPoint();
    if (!LobbyMenuEntry::IsFrame(picture)) {
        const VtSpriteNSymbol* symbol = m_menuSheet->GetSymbol(static_cast<int>(picture));
        return symbol ? VtPoint::Make(symbol->sourceRect.width, symbol->sourceRect.height) : VtPoint();
    }
    const VtSpriteNFrame* frame = m_menuSheet->GetFrame(0);
    return frame ? VtPoint::Make(frame->bounds.width, frame->bounds.height) : VtPoint();
}

// Starts each entry from a fresh LobbyMenuEntry and the table's offsets. That matters because
// AnchorEntries adds the screen size to the stored position: running it twice without this reset
// would shift the entries twice.
void SceneLobbyLayerInfiniteMode::BuildEntries()
{
    UserDataManager* player = UserDataManager::GetInstance();
    const bool petCombine = *player->GetPetCombineEnabled() != 0;
    for (int i = 0; i < kEntryCount; ++i) {
        m_entries[i] = LobbyMenuEntry();
        m_buttons[i].reset();
        if (i == kHiddenEntry)
            continue;
        const EntryLayout& layout = kEntryTable[i];
        LobbyMenuEntry& entry = m_entries[i];
        entry.visible = true;
        entry.index = i;
        entry.anchor = layout.anchor;
        entry.x = layout.x;
        entry.y = layout.y;
        entry.badgeCorner = layout.badgeCorner;
        entry.badgeStyle = layout.badgeStyle;
        entry.normalPicture = layout.normalPicture;
        entry.pressedPicture = layout.pressedPicture;
        entry.armyUnit = layout.armyUnit;
        // Without the pet combination the remaining bottom-right entries close the gap that the
        // pet entry leaves.
        if (!petCombine && entry.anchor == LobbyMenuEntry::kBottomRight)
            entry.x += i == kPetCollection ? kNoPetCombinePetShift : kNoPetCombineShift;
        const VtPoint size = PictureSize(entry.normalPicture);
        entry.width = size.x;
        entry.height = size.y;
        if (entry.armyUnit >= 0) {
            const ArmySlot* army = player->GetArmy(entry.armyUnit);
            // An entry tied to an army unit is only there while the player owns that unit, so its
            // picture matches the camp drawing.
            entry.visible = army && army->owned == 1;
        }
    }
    // Visibility has to be settled before AnchorEntries, which creates buttons for visible entries
    // only.
    m_entries[kNotice].visible = !player->GetServiceInfo()->noticeUrl.empty();
    AnchorEntries();
    SetEventBadges();
}

// Turns offsets into screen positions. On a 480 by 320 screen the centred entry at (107, -201)
// lands at (347, -41), and the bottom-left one at (8, -72) lands at (8, 248).
void SceneLobbyLayerInfiniteMode::AnchorEntries()
{
    const VtRect screen = VtDevice_GetScreenRect();
    for (int i = 0; i < kEntryCount; ++i) {
        LobbyMenuEntry& entry = m_entries[i];
        switch (entry.anchor) {
        case LobbyMenuEntry::kCentre:
            entry.x += screen.width / 2;
            entry.y += screen.height / 2;
            break;
        case LobbyMenuEntry::kBottomLeft:
            entry.y += screen.height;
            break;
        case LobbyMenuEntry::kBottomRight:
            entry.x += screen.width;
            entry.y += screen.height;
            break;
        default:
            break;
        }
        if (!entry.visible)
            continue;
        m_buttons[i] = std::make_unique<ButtonObject>();
        m_buttons[i]->Create(entry.x, entry.y, entry.width, entry.height, true);
    }
    // Hides the two panel entries only after their buttons exist. Hiding them earlier would leave
    // them without buttons, and DrawEntry skips an entry that has none.
    ShowGameCenterPanel(false);
}

void SceneLobbyLayerInfiniteMode::SetEventBadges()
{
    const uint64_t bits = UserDataManager::GetInstance()->GetEventBits();
    for (const EventBadge& badge : kEventBadges) {
        m_entries[badge.entry].badgeA = IsBitSet(bits, badge.bitA);
        m_entries[badge.entry].badgeC = IsBitSet(bits, badge.bitC);
    }
    // Any one of bits 24 to 29 is enough to light the shop's badge B.
    for (int bit = kShopBadgeBFirstBit; bit <= kShopBadgeBLastBit; ++bit)
        m_entries[kShop].badgeB = m_entries[kShop].badgeB || IsBitSet(bits, bit);
    m_entries[kSocialTab2].badgeC = IsInviteRewardOffered();
}

bool SceneLobbyLayerInfiniteMode::IsInviteRewardOffered()
{
    const InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    for (int i = 0; i < GameDataTable::kInviteRewardRows; ++i) {
        if (rows[i].invitesNeeded > 0)
            return true;
    }
    return false;
}

// The visible flags of these two entries are the panel's whole state: IsGameCenterPanelOpen reads
// the first of them.
void SceneLobbyLayerInfiniteMode::ShowGameCenterPanel(bool shown)
{
    m_entries[kGameCenterView].visible = shown;
    m_entries[kGameCenterInvite].visible = shown;
}

bool SceneLobbyLayerInfiniteMode::Init()
{
    AchievementManager::GetInstance()->CheckAllTypes();
    UserDataManager::GetInstance()->SaveAchievementData();
    // Init may run again on the same screen, so an earlier panel is closed and deleted before a
    // new one is made.
    if (m_social) {
        m_social->Close();
        delete m_social;
    }
    m_social = new PopupSocial();
    m_social->Init(kBannerParam, nullptr);
    m_social->DockInLobby();
    m_social->LoadFriendData();
    FindSpecialStage();
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SyncAllWithProgress();
    CheckSaleOffer();
    RequestNoticeView();
    if (tutorial->GetCategory() != -1)
        tutorial->SetCategory(-1);
    CheckInviteReward();
    ActivityIndicator::GetInstance()->Hide();
    CheckServerError();
    return true;
}

// Looks through worlds 100 to 103 and takes the first that has a stage 0. When none has, the
// members keep their previous values, which start as world 100, stage 0.
void SceneLobbyLayerInfiniteMode::FindSpecialStage()
{
    for (int world = kSpecialWorld; world < kSpecialWorld + kSpecialWorlds; ++world) {
        if (const StageRecord* stage = StageTable::GetInstance()->FindStage(world, 0)) {
            m_specialWorld = stage->world;
            m_specialStage = stage->stage;
            return;
        }
    }
}

// The defence flag is cleared before loading and stays cleared when the load fails.
bool SceneLobbyLayerInfiniteMode::SetMapData()
{
    UserDataManager::GetInstance()->SetDefenceMode(false);
    if (StageMapData::GetInstance()->LoadMap(m_specialWorld, m_specialStage))
        return true;
    VtDebug_Log("SceneLobbyLayerInfiniteMode::SetMapData() failed...");
    return false;
}

void SceneLobbyLayerInfiniteMode::GoToStageSelect()
{
    // The deck is filled and saved before the scene change is requested, so the next scene starts
    // from a complete deck.
    FillEmptyDeckSlots();
    ChangeScene(kStageSelectScene);
    m_leaving = true;
}

void SceneLobbyLayerInfiniteMode::FillEmptyDeckSlots()
{
    UserDataManager* player = UserDataManager::GetInstance();
    int slots = player->GetPlayerValues()->deckCount;
    if (slots > kMaximumDeckSlots)
        slots = kMaximumDeckSlots;
    // Army units are tried from the highest index down, so a free slot goes to the
    // highest-numbered owned unit without a position.
    FillDeck<ArmySlot>([player](int i) { return player->GetArmy(i); }, UserDataManager::kArmyCount,
                       UserDataManager::kArmyCount - 1, slots);
    // Skills are handed out from index 7 downwards. A skill above 7 keeps a valid position it
    // already holds but is never given one here.
    FillDeck<SkillSlot>([player](int i) { return player->GetSkill(i); }, UserDataManager::kSkillCount, kLastAutoSkill,
                        slots);
    player->Save();
}

void SceneLobbyLayerInfiniteMode::Update()
{
    // The flag means that the first update has passed; that one does no work at all.
    if (!m_firstUpdate) {
        m_firstUpdate = true;
        return;
    }
    if (m_leaving)
        return;
    m_social->OnUpdate();
    // Menu clicks count only while the social panel is closed. PerformEntry is called even without
    // a click, with -1, and that is what keeps the badges current from update to update.
    if (m_social->GetMode() == PopupSocial::kClosed) {
        const int entry = TakeClickedEntry();
        const bool gree = SocialManager::GetInstance()->GetSocialType() == SocialManager::kGree;
        // Under this social type the two tabs are turned into -1, so tapping them only refreshes
        // the badges.
        PerformEntry(gree && (entry == kSocialTab4 || entry == kSocialTab2) ? -1 : entry);
    }
    ServeSocialRequest(m_social->TakeRequest());
    // The click or the panel request above may have started a departure, and no popup should open
    // over a screen that is going away.
    if (m_leaving)
        return;
    UpdatePopups();
    CheckEventPage();
}

int SceneLobbyLayerInfiniteMode::TakeClickedEntry()
{
    for (int i = 0; i < kEntryCount; ++i) {
        if (m_buttons[i] && m_buttons[i]->IsClicked())
            return i;
    }
    return -1;
}

// The map must be loaded before the battle scene is requested. If loading fails, the player gets a
// message and stays on this screen, which remains usable because m_leaving is not set.
void SceneLobbyLayerInfiniteMode::ServeSocialRequest(int request)
{
    if (request == 3) {
        if (!SetMapData()) {
            PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam,
                                                   TextScript::GetInstance()->GetText("data_load_fail"));
            return;
        }
        ChangeScene(kBattleScene);
        m_leaving = true;
    } else if (request == PopupSocial::kRequestDefence) {
        RequestLayer(21);
    }
}

// The lobby picks the id up in its own update and starts the fade. The id must be one that
// SceneLobby::BuildLayer knows: for any other the lobby keeps this screen, and m_leaving would
// leave it inert.
void SceneLobbyLayerInfiniteMode::RequestLayer(int layerId)
{
    SetNextLayer(layerId);
    m_leaving = true;
}

void SceneLobbyLayerInfiniteMode::PerformEntry(int index)
{
    ActivityIndicator* indicator = ActivityIndicator::GetInstance();
    switch (index) {
    case kAdventure:
        UserDataManager::GetInstance()->SetDefenceMode(false);
        FillEmptyDeckSlots();
        ChangeScene(kStageSelectScene);
        m_leaving = true;
        indicator->Show();
        break;
    case kDefence:
        m_social->SetMode(1);
        indicator->Show();
        break;
    case kSocialTab4:
    case kSocialTab2:
        // A guest is asked to sign up instead of seeing these two tabs.
        if (UserDataManager::GetInstance()->GetLoginType() == UserDataManager::kGuestLogin)
            OpenSignUp();
        else
            m_social->SetMode(index == kSocialTab4 ? 3 : 6);
        break;
    case kShop:
    case kEquipment:
        RequestLayer(index == kShop ? 22 : 3);
        indicator->Show();
        break;
    case kDailyMissions:
        m_social->SetMode(4);
        break;
    case kFriends:
        m_social->SetMode(2);
        break;
    case kPosts:
        m_social->SetMode(5);
        break;
    case kOptions:
        RequestLayer(8);
        break;
    case kAchievements:
        RequestLayer(12);
        break;
    case kPetCollection:
        RequestLayer(23);
        break;
    case kNotice:
        OpenNoticePage();
        break;
    case kGameCenter:
        // The login is only started here; the panel opens at once without looking at its outcome.
        if (!GameCenterBridge::GetInstance()->IsLogin())
            GameCenterBridge::GetInstance()->Login(true);
        ShowGameCenterPanel(true);
        break;
    case kGameCenterView:
        GameCenterBridge::GetInstance()->ShowUI(0, 0);
        ShowGameCenterPanel(false);
        break;
    case kGameCenterInvite:
        GameCenterBridge::GetInstance()->Invite(nullptr, nullptr);
        ShowGameCenterPanel(false);
        break;
    default:
        break;
    }
    // Reached after every action as well as for -1, so counts changed by an action show at once.
    RefreshBadges();
}

void SceneLobbyLayerInfiniteMode::OpenSignUp()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Closing the previous handle first keeps at most one sign-up popup from this screen open.
    popups->ClosePopup(m_signUp);
    m_signUp = popups->OpenPopup(kPopupAccountNew, kSignUpParam, "");
}

void SceneLobbyLayerInfiniteMode::OpenNoticePage()
{
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupWebView, 0, "");
    // The popup is looked up by its handle, and the address is set only if a popup of that type is
    // found.
    if (PopupWebView* page = popups->FindPopupAs<PopupWebView>(handle, kPopupWebView))
        page->OpenUrl(UserDataManager::GetInstance()->GetServiceInfo()->noticeUrl.c_str());
}

// A count of -1 means no number, since 0 would still be drawn. With two completed missions the
// entry shows 2 and drops badge A; with none, badge A depends on whether the day stamp is -1.
void SceneLobbyLayerInfiniteMode::RefreshBadges()
{
    LobbyMenuEntry& missions = m_entries[kDailyMissions];
    OnedayMissionProcess* daily = OnedayMissionProcess::GetInstance();
    missions.badgeA = daily->GetDayStamp() == -1;
    int completed = 0;
    for (int i = 0; i < OnedayMissionProcess::kSlotCount; ++i) {
        const OnedayMissionSlot* slot = daily->GetSlot(i);
        if (slot && slot->definition && slot->state == OnedayMissionSlot::kCompleted)
            ++completed;
    }
    missions.badgeCount = completed >= 1 ? completed : -1;
    if (completed >= 1)
        missions.badgeA = false;

    const int posts = SocialManager::GetInstance()->GetPostCount();
    m_entries[kPosts].badgeCount = posts > 0 ? posts : -1;

    const int newItems = MainMenu::CountNewItems();
    const int rewards = MainMenu::CountRewardsToCollect();
    for (const auto& [index, count] : {std::pair<int, int>{kEquipment, newItems}, {kAchievements, rewards}}) {
        LobbyMenuEntry& entry = m_entries[index];
        entry.badgeCount = count >= 1 ? count : -1;
        // A number replaces the event badges. The flags stay cleared when the count falls back to
        // 0, until SetEventBadges sets them again.
        if (count >= 1)
            entry.badgeA = entry.badgeB = entry.badgeC = false;
    }
}
