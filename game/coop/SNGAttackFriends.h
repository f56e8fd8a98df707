#pragma once
// The pop-over list of the players who joined one co-op attack: place, picture, nickname
// and damage share per row, with a scroll bar. It fetches the missing pictures itself,
// one transfer at a time, into the profile-picture folder of the save folder.

#include "game/coop/CoopScrollBar.h"

#include <memory>
#include <string>
#include <vector>

class Scroll;
class SpriteDataManager;
class VtHttpDownload;
class VtGraphicTexture2D;
struct SNGAttackFriendRow;
struct SNGJoinMember;

class SNGAttackFriends {
  public:
    static constexpr int kTransferSlots = 2;

    SNGAttackFriends();
    virtual ~SNGAttackFriends();
    SNGAttackFriends(const SNGAttackFriends&) = delete;
    SNGAttackFriends& operator=(const SNGAttackFriends&) = delete;

    virtual bool Init();
    // Draws the window anchored at (x, y); the first call makes the scroll.
    virtual void Draw(double x, double y);
    virtual void Update();
    // Cancels running transfers, then frees everything.
    virtual void Release();
    // True while the current touch belongs to the list.
    virtual bool Touch();

    // Appends a row from a copy of the participant's values.
    void AddFriend(const SNGJoinMember& member);
    // Starts the first missing picture on the current slot's transfer.
    void StartNextDownload();

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const SNGAttackFriendRow& GetRow(int index) const { return *m_rows[index]; }
    int GetCurrentSlot() const { return m_slot; }
    // The address the slot's transfer was started with; empty when none runs or waits.
    const std::string& GetSlotUrl(int slot) const { return m_slotUrls[slot]; }
    const Scroll* GetScroll() const { return m_scroll.get(); }
    const CoopScrollBar& GetScrollBar() const { return m_scrollBar; }
    VtRect GetWindowRect() const { return m_window; }

  private:
    static constexpr int kRowAnimation = 75;
    static constexpr int kNameFontSize = 18;
    static constexpr int kCentred = 2;
    static constexpr int kEnded = 3;
    static constexpr int kBegan = 1;
    static constexpr double kScrollSpeed = 30.0;
    double RowHeight() const;
    void ResizeContent();
    bool StartFetch(SNGAttackFriendRow* row);
    void FinishFetch();
    void StoreTransfer(const VtHttpDownload& transfer, const std::string& fileName) const;
    void MakeScroll(const VtRect& frame);
    void DrawRow(const SNGAttackFriendRow& row, int index, double rx, double ry) const;
    bool TouchList();

    std::vector<std::unique_ptr<SNGAttackFriendRow>> m_rows;
    std::unique_ptr<VtHttpDownload> m_transfers[kTransferSlots];
    std::string m_slotUrls[kTransferSlots];
    int m_slot = 0;
    SpriteDataManager* m_sprites = nullptr;
    std::unique_ptr<Scroll> m_scroll;
    bool m_listPressed = false;
    VtRect m_window;
    CoopScrollBar m_scrollBar;
};
