/*
 * Keeps the open popups in a map sorted by handle, so they are updated and drawn from oldest to
 * newest and searched for touches from newest to oldest. Creating, updating, drawing, touching and
 * closing run between Enter and Leave, which count nesting: a popup closed meanwhile leaves the
 * map at once but waits in m_closed until the count is back at zero. Requests meant for certain
 * popups check the type against a bit set and then the class by cast, so a handle of another kind
 * changes nothing. OpenPopup needs a builder to be set first.
 */
#include "game/foundation/popups/PopupManager.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// A set of popup types 0 to 50, one bit each.
using TypeSet = uint64_t;

constexpr TypeSet Types(std::initializer_list<int> types)
{
    TypeSet set = 0;
    for (int type : types)
        set |= TypeSet(1) << type;
    return set;
}

constexpr TypeSet TypeRange(int first, int last)
{
    TypeSet set = 0;
    for (int type = first; type <= last; ++type)
        set |= TypeSet(1) << type;
    return set;
}

bool Has(TypeSet set, int type)
{
    // The range is tested first, since shifting by a negative count or by 64 and more is
    // undefined.
    return type >= 0 && type <= PopupManager::kLastType && ((set >> type) & 1);
}

// Which manager queries reach each type.
constexpr TypeSet kWindowCommonTypes =
    Types({kPopupMessageBox, kPopupTextField, kPopupSlotBuy, kPopupService, kPopupSceneResultReward}) |
    TypeRange(kPopupPresent, kPopupLanguage);
// Wider than kWindowClickTypes: a kPopupRankUserDetail window, for example, takes buttons through
// AddButton but is not asked by IsButtonClicked.
constexpr TypeSet kWindowButtonTypes = kWindowCommonTypes | TypeRange(kPopupSocial, kPopupSocialLastWeekRank) |
                                       Types({kPopupStageTopRank, kPopupRankUserDetail, kPopupRecommendGoods,
                                              kPopupOpenHardMode, kPopupDailyMission, kPopupPaymentMethodSelect});
constexpr TypeSet kWindowClickTypes =
    kWindowCommonTypes | Types({kPopupOpenHardMode, kPopupDailyMission, kPopupPaymentMethodSelect});
constexpr TypeSet kCheckBoxTypes = kWindowCommonTypes | TypeRange(kPopupSocial, kPopupSocialLastWeekRank) |
                                   Types({kPopupStageTopRank, kPopupRankUserDetail});
constexpr TypeSet kItemButtonTypes =
    Types({kPopupItemCard, kPopupItemUpgrade, kPopupItemBuy, kPopupItemOptionReload, kPopupItemSellResult,
           kPopupAutoEquipResult, kPopupLevelUp, kPopupAutoSell});
constexpr TypeSet kItemClickTypes =
    TypeRange(kPopupItemCard, kPopupItemSellResult) | Types({kPopupAutoEquipResult, kPopupLevelUp, kPopupAutoSell});
constexpr TypeSet kItemSeqTypes = TypeRange(kPopupItemCard, kPopupItemUpgradeResult);
// Types the manager closes once they have finished by themselves.
constexpr TypeSet kSelfClosingTypes =
    Types({kPopupTextField, kPopupWebView, kPopupAutoText, kPopupBuyEvent, kPopupSocialPointInfo, kPopupDefenceModeInfo,
           kPopupRecommendGoods, kPopupEvolution, kPopupEvolutionResult, kPopupBuyEvent2, kPopupDailyMission,
           kPopupBuyEventWebView});

constexpr int kLongestBannerParam = 19;

bool AcceptsWindowButtons(int type)
{
    return Has(kWindowButtonTypes, type);
}
bool AcceptsWindowClicks(int type)
{
    return Has(kWindowClickTypes, type);
}
bool AcceptsCheckBox(int type)
{
    return Has(kCheckBoxTypes, type);
}

// Being finished is not enough: a popup whose type is outside the set, such as a message box,
// stays listed until somebody closes it.
bool ClosesItself(const PopupBase& popup)
{
    return Has(kSelfClosingTypes, popup.GetType()) && popup.IsFinished();
}

} // namespace

PopupManager* PopupManager::GetInstance()
{
    // Allocated on the first call and never deleted, so no manager destructor runs at exit.
    static PopupManager* instance = new PopupManager();
    return instance;
}

PopupBase* PopupManager::Construct(int type) const
{
    return m_builder ? m_builder(type) : nullptr;
}

PopupHandle PopupManager::OpenPopup(int type, int param, const char* text)
{
    if (type == kPopupAutoText) {
        if (param > kLongestBannerParam)
            param = kLongestBannerParam;
        // Tested before construction, so a repeated banner costs no popup and uses up no handle.
        if (IsBannerShown(text))
            return -1;
    }
    PopupBase* popup = Construct(type);
    if (!popup) {
        VtDebug_Log("PopupManager : unknown popup type %d", type);
        return -1;
    }
    const PopupHandle handle = AdoptPopup(popup, type, param, text);
    // After -1 the popup has already been deleted by AdoptPopup and must not be touched. The popup
    // learns its handle here, after Create has run; AdoptPopup alone does not tell it.
    if (handle != -1)
        popup->SetHandle(handle);
    return handle;
}

PopupHandle PopupManager::AdoptPopup(PopupBase* popup, int type, int param, const char* text)
{
    if (!popup)
        return -1;
    if (type < 0 || type > kLastType) {
        VtDebug_Log("PopupManager : unknown popup type %d", type);
        delete popup;
        return -1;
    }
    // The handle is taken after Create, so a popup opened during it gets the lower one.
    Enter();
    // The popup is not in the map yet, so no lookup, walk or CloseAll started from inside Create
    // can reach it.
    popup->Create(type, param, text ? text : "");
    // If the counter stands at 5, a popup opened inside Create gets 5 and this one 6, so this one
    // is drawn later and is asked first for touches.
    const PopupHandle handle = m_nextHandle++;
    m_popups[handle] = popup;
    Leave();
    return handle;
}

bool PopupManager::IsBannerShown(const char* text) const
{
    const char* wanted = text ? text : "";
    for (const auto& entry : m_popups) {
        if (std::strcmp(entry.second->GetText(), wanted) == 0)
            return true;
    }
    return false;
}

// The pointer is compared as well because Restart, called during a walk, lets a new popup take the
// same handle. The old address cannot be reused meanwhile, as deletion waits for the outermost
// Leave.
bool PopupManager::IsListed(PopupHandle handle, const PopupBase* popup) const
{
    auto found = m_popups.find(handle);
    return found != m_popups.end() && found->second == popup;
}

// Walks by handle: popups closed during the walk are skipped, popups opened during it visited.
void PopupManager::Update()
{
    Enter();
    for (auto entry = m_popups.begin(); entry != m_popups.end();) {
        const PopupHandle handle = entry->first;
        PopupBase* popup = entry->second;
        if (popup->IsVisible())
            popup->Update();
        // The listing is checked first because the popup may have closed itself in its Update, and
        // Dispose needs a valid entry. Hidden popups skip Update but can still be closed here.
        if (IsListed(handle, popup) && ClosesItself(*popup)) {
            Dispose(m_popups.find(handle));
            // Ends the walk for this frame; popups with higher handles get their Update next time.
            break;
        }
        // The iterator may point to an erased entry by now, so the next one is looked up by
        // number: with 2, 5 and 7 listed, if 2 closes 5, the walk goes on at 7.
        entry = m_popups.upper_bound(handle);
    }
    Leave();
}

void PopupManager::Draw()
{
    Enter();
    for (auto entry = m_popups.begin(); entry != m_popups.end();) {
        const PopupHandle handle = entry->first;
        if (entry->second->IsVisible())
            entry->second->Draw();
        entry = m_popups.upper_bound(handle);
    }
    Leave();
}

PopupHandle PopupManager::GetTouchTarget() const
{
    // Hidden popups and banners let the touch through: with a message box at 3, a hidden popup at
    // 4 and a banner at 5, the answer is 3.
    for (auto entry = m_popups.rbegin(); entry != m_popups.rend(); ++entry) {
        const PopupBase* popup = entry->second;
        if (popup->IsVisible() && popup->GetType() != kPopupAutoText)
            return entry->first;
    }
    return -1;
}

bool PopupManager::Touch()
{
    const PopupHandle target = GetTouchTarget();
    if (target == -1)
        return false;
    Enter();
    // Just this popup gets the touch, and the touch counts as taken whatever the popup does with
    // it. The surrounding Enter and Leave keep it alive if it closes itself here.
    m_popups.at(target)->Touch();
    Leave();
    return true;
}

void PopupManager::Dispose(std::map<PopupHandle, PopupBase*>::iterator entry)
{
    PopupBase* popup = entry->second;
    // Unlisted before Close runs, so a request from inside Close to close the same popup finds
    // nothing and it is not closed or deleted twice.
    m_popups.erase(entry);
    Enter();
    m_closed.push_back(popup);
    popup->Close();
    // With no outer call running, this deletes the popup, so callers must not use its pointer
    // after closing it.
    Leave();
}

void PopupManager::Leave()
{
    if (--m_depth > 0)
        return;
    while (!m_closed.empty()) {
        std::vector<PopupBase*> closed;
        // Moved to a local list because a destructor may close another popup, which enters Dispose
        // and a nested Leave at depth zero. That nested Leave then finds the new popup alone, not
        // the ones being deleted here.
        closed.swap(m_closed);
        for (PopupBase* popup : closed)
            delete popup;
    }
}

void PopupManager::ClosePopup(PopupHandle handle)
{
    auto found = m_popups.find(handle);
    if (found != m_popups.end())
        Dispose(found);
}

void PopupManager::ClosePopupByPointer(PopupBase* popup)
{
    // The pointer is compared and not dereferenced, so null or a popup that is not listed does
    // nothing. The loop must stop after Dispose, which erases the entry it stands on.
    for (auto entry = m_popups.begin(); entry != m_popups.end(); ++entry) {
        if (entry->second == popup) {
            Dispose(entry);
            return;
        }
    }
}

// Popups opened while the others close stay open.
void PopupManager::CloseAll()
{
    Enter();
    std::map<PopupHandle, PopupBase*> closing;
    // With the map emptied first, a Close that asks to close another popup of this batch finds
    // nothing, so each is closed once. Deletion waits for Leave, so they can still refer to one
    // another while closing.
    closing.swap(m_popups);
    for (auto& entry : closing) {
        m_closed.push_back(entry.second);
        entry.second->Close();
    }
    Leave();
}

void PopupManager::Restart()
{
    CloseAll();
    m_nextHandle = 0;
    m_serverErrorPending = false;
}

PopupBase* PopupManager::FindPopup(PopupHandle handle) const
{
    auto found = m_popups.find(handle);
    return found == m_popups.end() ? nullptr : found->second;
}

PopupBase* PopupManager::FindPopupOfType(PopupHandle handle, int type) const
{
    PopupBase* popup = FindPopup(handle);
    return popup && popup->GetType() == type ? popup : nullptr;
}

PopupBase* PopupManager::FindPopupByType(int type) const
{
    for (const auto& entry : m_popups) {
        if (entry.second->GetType() == type)
            return entry.second;
    }
    return nullptr;
}

// Returns a copy, so the caller can open and close popups while going through it.
std::vector<PopupHandle> PopupManager::GetHandles() const
{
    std::vector<PopupHandle> handles;
    for (const auto& entry : m_popups)
        handles.push_back(entry.first);
    return handles;
}

void PopupManager::ShowPopup(PopupHandle handle)
{
    if (PopupBase* popup = FindPopup(handle))
        popup->SetVisible(true);
}

// A hidden popup stays listed and counted, but gets no Update, Draw or touch until it is shown
// again.
void PopupManager::HidePopup(PopupHandle handle)
{
    if (PopupBase* popup = FindPopup(handle))
        popup->SetVisible(false);
}

PopupWindow* PopupManager::FindWindow(PopupHandle handle, bool (*accepts)(int type)) const
{
    PopupBase* popup = FindPopup(handle);
    if (!popup || !accepts(popup->GetType()))
        return nullptr;
    // Gives null when the popup is not a PopupWindow even though its type was accepted, so callers
    // need one null check for all cases.
    return dynamic_cast<PopupWindow*>(popup);
}

void PopupManager::AddButton(PopupHandle handle, int id)
{
    if (id == -1)
        return;
    Enter();
    if (PopupWindow* window = FindWindow(handle, AcceptsWindowButtons))
        window->AddButton(id);
    else if (PopupItemBase* item = FindItemPopup(handle, kItemButtonTypes))
        item->SetButtonId(id);
    Leave();
}

bool PopupManager::IsButtonClicked(PopupHandle handle, int id)
{
    bool clicked = false;
    Enter();
    if (PopupWindow* window = FindWindow(handle, AcceptsWindowClicks))
        clicked = window->IsButtonClicked(id);
    else if (PopupItemBase* item = FindItemPopup(handle, kItemClickTypes))
        clicked = item->IsButtonClicked(id);
    Leave();
    return clicked;
}

void PopupManager::AddCheckBox(PopupHandle handle)
{
    Enter();
    if (PopupWindow* window = FindWindow(handle, AcceptsCheckBox))
        window->AddCheckBox();
    Leave();
}

bool PopupManager::IsChecked(PopupHandle handle) const
{
    const PopupWindow* window = FindWindow(handle, AcceptsCheckBox);
    return window && window->IsChecked();
}

void PopupManager::SetPopupTag(PopupHandle handle, int tag)
{
    if (PopupBase* popup = FindPopup(handle))
        popup->SetTag(tag);
}

int PopupManager::GetItemSeq(PopupHandle handle) const
{
    const PopupItemBase* item = FindItemPopup(handle, kItemSeqTypes);
    return item ? item->GetItemSeq() : -1;
}

PopupItemBase* PopupManager::FindItemPopup(PopupHandle handle, uint64_t types, int* answer) const
{
    PopupBase* popup = FindPopup(handle);
    auto* item = popup && Has(types, popup->GetType()) ? dynamic_cast<PopupItemBase*>(popup) : nullptr;
    // An upgrade info sent to an item card (type 4) answers 4, and one sent to a closed handle
    // answers 0. A popup of a listed type but another class also answers its type.
    if (answer)
        *answer = popup && !item ? popup->GetType() : 0;
    return item;
}

int PopupManager::SetPopupItem(PopupHandle handle, const ItemData& item, int flag)
{
    int answer = 0;
    PopupItemBase* popup = FindItemPopup(handle, Types({kPopupItemCard, kPopupItemOptionReload}), &answer);
    if (!popup)
        return answer;
    // An option reload popup takes the whole item whatever its sequence number. An item card takes
    // the whole item when that number is -1 and otherwise just kind, index and number, the one
    // case where flag is used.
    if (popup->GetType() == kPopupItemOptionReload)
        popup->SetItem(item);
    else if (item.databaseSequenceNumber == -1)
        popup->SetOwnedItem(item);
    else
        popup->SetItem(item.kind, item.itemIndex, item.databaseSequenceNumber, 0, static_cast<int8_t>(flag));
    return answer;
}

int PopupManager::SetShopContents(PopupHandle handle, const ItemShopContents& contents)
{
    int answer = 0;
    if (PopupItemBase* popup = FindItemPopup(handle, Types({kPopupItemBuy, kPopupItemOptionReload}), &answer))
        popup->SetShopContents(contents);
    return answer;
}

int PopupManager::SetUpgradeInfo(PopupHandle handle, const ItemUpgradeInfo& info)
{
    int answer = 0;
    if (PopupItemBase* popup = FindItemPopup(handle, Types({kPopupItemUpgrade}), &answer))
        popup->SetUpgradeInfo(info);
    return answer;
}

int PopupManager::SetUpgradeResult(PopupHandle handle, const ItemUpgradeResult& result)
{
    int answer = 0;
    if (PopupItemBase* popup = FindItemPopup(handle, Types({kPopupItemUpgradeResult}), &answer))
        popup->SetResult(result);
    return answer;
}

int PopupManager::SetAutoEquipItems(PopupHandle handle, const int (&itemSeqs)[kAutoEquipSeqCount])
{
    int answer = 0;
    if (PopupItemBase* popup = FindItemPopup(handle, Types({kPopupAutoEquipResult}), &answer))
        popup->SetItems(itemSeqs);
    return answer;
}

int PopupManager::CreateItemPopupButtons(PopupHandle handle)
{
    int answer = 0;
    if (PopupItemBase* popup = FindItemPopup(handle, Types({kPopupItemCard}), &answer))
        popup->CreateButtons();
    return answer;
}

int PopupManager::SetLevelUpTarget(PopupHandle handle, bool isArmy, int index)
{
    int answer = 0;
    PopupItemBase* popup = FindItemPopup(handle, Types({kPopupLevelUp}), &answer);
    if (popup && isArmy)
        popup->SetArmy(index);
    else if (popup)
        popup->SetSkill(index);
    return answer;
}

bool PopupManager::HasPopupAboveWebOffer() const
{
    int position = 0;
    int lastOffer = 0;
    for (const auto& entry : m_popups) {
        ++position;
        if (entry.second->GetType() == kPopupBuyEventWebView)
            lastOffer = position;
    }
    // Positions count from 1, hidden popups and banners included. Offers at 1 and 3 among four
    // popups give 3 < 4, true; an offer in last place gives 4 < 4, false; an empty list gives 0 <
    // 0, false.
    return lastOffer < position;
}
