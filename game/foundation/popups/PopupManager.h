#pragma once
// Owns every open popup under an integer handle. A screen opens a popup by type number,
// then adds buttons, polls clicks, hands it data and closes it, always by handle. Each
// frame the host updates the visible popups (closing at most one that finished by
// itself), draws them and offers touches to the newest one first.
// Handles only increase, so a handle kept after its popup closed never names another one.
// Popups may open and close popups from inside any of their calls: a popup closed while
// the manager is inside a call is unlisted and closed at once and deleted when the
// outermost call returns. Frame thread; touches arrive between frames.

#include "game/foundation/popups/PopupType.h"

#include <cstdint>
#include <map>
#include <vector>

class ItemData;
class PopupBase;
class PopupItemBase;
class PopupWindow;
struct ItemShopContents;
struct ItemUpgradeInfo;
struct ItemUpgradeResult;

typedef int PopupHandle;
// Builds a new popup of a type, or returns null for a type it does not know.
typedef PopupBase* (*PopupBuilder)(int type);

class PopupManager {
  public:
    static constexpr int kLastType = kPopupBuyEventWebView;
    static constexpr int kAutoEquipSeqCount = 10;
    // The usual font size of a popup's text (the param of OpenPopup).
    static constexpr int kTextSize = 24;

    static PopupManager* GetInstance();
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    // The game's popup table, set once at start-up; without one no type opens.
    void SetPopupBuilder(PopupBuilder builder) { m_builder = builder; }

    // Types 0 to 50; -1 when nothing opened (another type, or a banner whose text is shown).
    PopupHandle OpenPopup(int type, int param, const char* text);
    // Lists a popup constructed elsewhere as one of that type and sets it up; takes
    // ownership. -1 (and the popup deleted) for a type outside 0 to 50.
    PopupHandle AdoptPopup(PopupBase* popup, int type, int param, const char* text);

    void Update();
    void Draw();
    // True when a popup took the touch.
    bool Touch();

    // An unknown handle does nothing.
    void ClosePopup(PopupHandle handle);
    void ClosePopupByPointer(PopupBase* popup);
    void CloseAll();
    void Clear() { CloseAll(); }
    // Closes every popup and starts over as a new manager, handles from 0: for when no
    // screen keeps a handle any more.
    void Restart();

    PopupBase* FindPopup(PopupHandle handle) const;
    // The popup when it is open, of that type and of that class; otherwise null.
    template <class T> T* FindPopupAs(PopupHandle handle, int type) const;
    // The oldest open popup of that type.
    PopupBase* FindPopupByType(int type) const;
    int GetCount() const { return static_cast<int>(m_popups.size()); }
    // Oldest first.
    std::vector<PopupHandle> GetHandles() const;
    // The popup a touch reaches now: the newest shown one that takes touches; -1 for none.
    PopupHandle GetTouchTarget() const;

    void ShowPopup(PopupHandle handle);
    void HidePopup(PopupHandle handle);

    // Id -1 is ignored.
    void AddButton(PopupHandle handle, int id);
    // Consumes the click.
    bool IsButtonClicked(PopupHandle handle, int id);
    void AddCheckBox(PopupHandle handle);
    bool IsChecked(PopupHandle handle) const;
    void SetPopupTag(PopupHandle handle, int tag);

    // The item's database sequence number of an item popup of types 4 to 8; otherwise -1.
    int GetItemSeq(PopupHandle handle) const;

    // Item hand-overs answer 0 when done or when the handle is not open, and the popup's
    // type, changing nothing, when it is of another type.
    // Mode 1, 0 or -1 for a listed item (sequence number other than -1) of a type-4 popup.
    int SetPopupItem(PopupHandle handle, const ItemData& item, int flag);
    int SetShopContents(PopupHandle handle, const ItemShopContents& contents);
    int SetUpgradeInfo(PopupHandle handle, const ItemUpgradeInfo& info);
    int SetUpgradeResult(PopupHandle handle, const ItemUpgradeResult& result);
    // The hero's five item sequence numbers before the automatic equipment pass, then the five after.
    int SetAutoEquipItems(PopupHandle handle, const int (&itemSeqs)[kAutoEquipSeqCount]);
    int CreateItemPopupButtons(PopupHandle handle);
    int SetLevelUpTarget(PopupHandle handle, bool isArmy, int index);

    // True when a popup was opened after the newest web offer, or popups are open and none is one.
    bool HasPopupAboveWebOffer() const;

    void SetServerErrorPending(bool pending) { m_serverErrorPending = pending; }
    bool IsServerErrorPending() const { return m_serverErrorPending; }

  private:
    PopupManager() = default;

    PopupBase* Construct(int type) const;
    PopupBase* FindPopupOfType(PopupHandle handle, int type) const;
    bool IsBannerShown(const char* text) const;
    // The popup under the handle is still the one the walk holds.
    bool IsListed(PopupHandle handle, const PopupBase* popup) const;
    PopupWindow* FindWindow(PopupHandle handle, bool (*accepts)(int type)) const;
    // The item popup under the handle when its type is in the set (one bit per type). The
    // hand-over answer is 0 then or for a handle that is not open, else the popup's type.
    PopupItemBase* FindItemPopup(PopupHandle handle, uint64_t types, int* answer = nullptr) const;
    // Unlists, closes and (after the outermost call) deletes.
    void Dispose(std::map<PopupHandle, PopupBase*>::iterator entry);
    void Enter() { ++m_depth; }
    void Leave();

    PopupBuilder m_builder = nullptr;
    std::map<PopupHandle, PopupBase*> m_popups;
    PopupHandle m_nextHandle = 0;
    bool m_serverErrorPending = false;
    int m_depth = 0;
    std::vector<PopupBase*> m_closed;
};

template <class T> T* PopupManager::FindPopupAs(PopupHandle handle, int type) const
{
    return dynamic_cast<T*>(FindPopupOfType(handle, type));
}
