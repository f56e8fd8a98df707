#pragma once
// The social hub's friend pages: the support-friend choice for a stage's two slots (with the
// support tutorial's limits) and the friend ranking with its errands. Owned by the hub, whose
// rows, action row, stage, layout and drawing it uses.

#include "engine/platform/system/VtPoint.h"

class PopupSocial;
struct SocialUser;

class SocialFriendsPage {
  public:
    explicit SocialFriendsPage(PopupSocial& hub);

    void BuildSupportRows();
    void BuildRankingRows();
    // Slot 0 first: a friend already chosen is taken out again, a free slot takes the
    // friend of the hub's support row.
    void ChooseSupport();
    // Emptying slot 0 moves the slot-1 friend up.
    void PressSupportSlot(const VtPoint& p);
    void DrawSupportPage();
    void DrawRankingPage();
    // The friends by level, those cooling down last; the support tutorial's placeholders
    // lead on its stage.
    void SortSupportRows();
    // The highlight of a freshly filled slot.
    void DrawSupportSlotFlash();

    double GetSupportPickTime(int slot) const { return m_supportPickTime[slot]; }

  private:
    // Popup parameters and the present kind of its requests.
    static constexpr int kPresentKind = 1;

    bool IsSupportChangeBlocked(bool takingOut, const SocialUser& user) const;
    void DrawSupportSlots();
    void DrawSupportGuide();

    PopupSocial& m_hub;
    double m_supportPickTime[2] = {};
};
