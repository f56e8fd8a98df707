#pragma once
// The co-op view on the test bed: friends who own attacks, attack-list replies built from
// records, and touches that go to the popups first and then to the panel under test. The
// view's geometry follows the co-op sprite fixture on the 800 x 480 screen: the list area
// starts at (50, 130), the own row's top at 150, the first friend row's top at 270.

#include "engine/platform/system/VtPoint.h"
#include "tests/game/coop/CoopTestBed.h"

#include <functional>

namespace coop {

class CoopPanelTestBed : public CoopTestBed {
  protected:
    using CoopTestBed::CoopTestBed;

    static constexpr double kOwnRowTop = 150;
    static constexpr double kFirstFriendRowTop = 270;

    void SetUp() override
    {
        CoopTestBed::SetUp();
        Player()->SetFriendsAlertOn(false);
        ann = testsupport::SocialNetworkFixture::AddFriend(2001, "Ann", 51);
        bob = testsupport::SocialNetworkFixture::AddFriend(2002, "Bob", 52);
    }

    // Action and participant buttons of a row whose top is `top`.
    static VtPoint ActionButton(double top) { return VtPoint::Make(575, top + 40); }
    static VtPoint ParticipantButton(double top) { return VtPoint::Make(300, top + 50); }

    void Touch(int phase, VtPoint at)
    {
        if (!env.Touch(phase, at) && touchPanel)
            touchPanel();
    }
    void Tap(VtPoint at)
    {
        Touch(testsupport::LobbyTestEnvironment::kBegan, at);
        Frame();
        Touch(testsupport::LobbyTestEnvironment::kEnded, at);
        Frame();
    }

    static testsupport::XmlReply AttackList(const std::vector<testsupport::XmlReply::Fields>& mine,
                                            const std::vector<testsupport::XmlReply::Fields>& rewards,
                                            const std::vector<testsupport::XmlReply::Fields>& friends)
    {
        return testsupport::CoopReplies::AttackList(mine, rewards, friends);
    }

    SocialUser* ann = nullptr;
    SocialUser* bob = nullptr;
    std::function<void()> touchPanel;
};

} // namespace coop
