#pragma once
// The social hub: friends, posts, rankings and the entry to the defence and special-world
// modes, as a popup (type 23) or docked in the lobby's home screen. Its owner learns of its
// wishes only through the request code. In this form only the defence-mode check exists:
// the other views have no pages yet, so selecting one leaves the panel closed (view 0).

#include "game/foundation/popups/PopupWindow.h"

#include <cstdint>
#include <vector>

// Wall-clock seconds after which the weekly rankings are refreshed; the start-up log-in sets it.
extern double rankRefreshTime;

class PopupSocial : public PopupWindow {
  public:
    static constexpr int kType = 23;
    // Views of SetMode.
    static constexpr int kClosed = 0;
    static constexpr int kDefenceCheck = 1;
    // The friend choice for a stage's support slots.
    static constexpr int kSupportFriends = 8;
    // Request codes of TakeRequest.
    static constexpr int kRequestNone = 0;
    static constexpr int kRequestDefence = 4;
    // The page kind before any page shows.
    static constexpr int kNoPage = 7;

    PopupSocial();

    void OnUpdate() override;

    // Resets the panel and selects a view.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    int GetPageKind() const { return m_pageKind; }
    // The pending request code, cleared by the call: 1 leave, 2 the shop, 3 the prepared
    // special-world battle, 4 the defence mode.
    int TakeRequest();
    // Adds a tab of that page kind once; the pages come later, so nothing loads yet.
    void AddTab(int kind);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // The stage a friend is chosen for, each number cut to a byte.
    void SetStage(int world, int stage)
    {
        m_stageWorld = static_cast<uint8_t>(world);
        m_stageNumber = static_cast<uint8_t>(stage);
    }
    int GetStageWorld() const { return m_stageWorld; }
    int GetStageNumber() const { return m_stageNumber; }
    // Prepares the panel to live inside the lobby.
    void DockInLobby() {}
    // Requests the friend list when it is empty.
    void LoadFriendData() {}

  private:
    // The defence mode opens once the first world's clear mask is above 14.
    void ServeDefenceCheck();

    std::vector<int> m_tabs;
    int m_mode = kClosed;
    int m_pageKind = kNoPage;
    int m_requestCode = kRequestNone;
    bool m_defenceCheckPending = false;
    uint8_t m_stageWorld = 0;
    uint8_t m_stageNumber = 0;
};
