#pragma once
// Builds the co-op friends and search panels on the co-op sprite fixtures (sprite set 165)
// the way their creator would: panel, list, scroll-bar and button rectangles on the
// 800 x 480 screen, chosen rows, expanded flags, maximum friends and price. Both lists
// start at (340, 150) (their centre x, their top) with a 30-high header per section and
// rows 60 high stepping by 59; a row's first button lies 100..180 right of the centre,
// 10..50 below its top, and a request row's second button 10..90.

#include "engine/platform/system/VtPoint.h"
#include "game/coop/SNGFriendData.h"
#include "game/coop/SNGFriendPanel.h"
#include "game/coop/SNGSearchData.h"
#include "game/coop/SNGSearchPanel.h"

#include <memory>
#include <string>

namespace testsupport {

class CoopPanelCreator {
  public:
    static constexpr double kListX = 340;
    static constexpr double kListTop = 150;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kRowStep = 59;
    static constexpr int kMaxFriends = 10;
    static constexpr int kAddMaxPrice = 5;

    // Every section expanded and empty; no first soul request.
    static SNGFriendPanel::Setup FriendSetup();
    static SNGSearchPanel::Setup SearchSetup();
    static std::unique_ptr<SNGFriendPanel> Create(const SNGFriendPanel::Setup& setup);
    static std::unique_ptr<SNGSearchPanel> Create(const SNGSearchPanel::Setup& setup);

    static SNGFriendData Friend(int friendSeq, int state, const std::string& nickname = "Friend",
                                const std::string& facebookId = "");
    static SNGSearchData Invitee(int seq, const std::string& facebookId);

    // The centre of a row's button (0 first, 1 second) for a row whose top is `rowTop`.
    static VtPoint RowButton(double rowTop, int index = 0);
    // The centre of the header of a section whose top is `sectionTop`.
    static VtPoint Header(double sectionTop);
    // The search panel's input and search buttons.
    static VtPoint InputButton();
    static VtPoint SearchButton();
};

} // namespace testsupport
