#pragma once
// The social hub on screen: a page opened and settled past its opening pulse, drawn every
// frame; pixels read back against the social sheet's box colours; rows put straight into a
// page whose rows come from server replies.

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/ui/Scroll.h"
#include "game/social/hub/SocialTab.h"
#include "tests/game/social/SocialHubFixture.h"

#include <cstdlib>
#include <initializer_list>

namespace socialhub {

class SocialHubScreenFixture : public SocialHubFixture {
  protected:
    explicit SocialHubScreenFixture(Pixels pixels = Pixels::Unread) : SocialHubFixture(pixels) {}

    static constexpr double kCx = 400.0;
    static constexpr double kCy = 275.0;
    // The first row's centre on the tall list (pages 1 to 4), the support page and page 5.
    static constexpr double kTallListTop = 100.0;
    static constexpr double kSupportListTop = 175.0;
    static constexpr double kDefenceListTop = 172.0;
    static constexpr double kRowHeight = testsupport::SocialSpriteFixtures::kRowHeight;
    static constexpr double kEmptyRowHeight = testsupport::SocialSpriteFixtures::kEmptyRowHeight;
    // How far the ranking page's header row (two rows or more) moves the user rows down.
    static constexpr double kHeaderShift = kRowHeight / 2 + kEmptyRowHeight / 2 + 5;

    void SetUp() override
    {
        SocialHubFixture::SetUp();
        testsupport::CharacterTestBed::ListSoundsInto(env.Bundle(), {kSoundClick, kSoundRefused, kSoundSelect});
        me = testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        Player()->SetGiftEnabled(true);
    }

    // Opens the hub in `mode` (or the support choice) and lets its opening pulse end; with
    // `settle`, its page requests (which the loopback server fails) end and the failure box goes.
    PopupSocial* Open(int mode, bool settle = true)
    {
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->SetMode(mode);
        if (mode == PopupSocial::kSupportFriends)
            hub->AddTab(PopupSocial::kSupportPage);
        Frames(20);
        if (settle)
            Settle(hub);
        return hub;
    }

    void Settle(PopupSocial* hub)
    {
        FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; });
        if (hub->GetMessageHandle() != -1)
            Popups()->ClosePopup(hub->GetMessageHandle());
        Frame();
    }

    std::vector<SocialUser*> AddFriends(int count)
    {
        std::vector<SocialUser*> friends;
        for (int i = 0; i < count; ++i)
            friends.push_back(testsupport::SocialNetworkFixture::AddFriend(501 + i, "Friend", 11 + i));
        return friends;
    }

    // The rows a page's reply would give, put in once its request has failed.
    void PutRows(PopupSocial* hub, std::initializer_list<SocialRow*> rows)
    {
        Settle(hub);
        auto& list = const_cast<std::vector<SocialRow*>&>(hub->GetRows());
        list.insert(list.end(), rows.begin(), rows.end());
        Frame();
    }

    static SocialRow* NewRow(SocialUser* user, bool buttonA, bool buttonB, int vsState = 0)
    {
        auto* row = new SocialRow();
        row->user = user;
        row->buttonA = buttonA;
        row->buttonB = buttonB;
        row->vsState = vsState;
        return row;
    }

    bool Shows(double x, double y, int animation)
    {
        const testsupport::Rgba pixel = env.PixelAt(x, y);
        const testsupport::BoxColor box = testsupport::SocialSpriteFixtures::SheetColor(animation);
        return std::abs(pixel.r - box.r) <= 3 && std::abs(pixel.g - box.g) <= 3 && std::abs(pixel.b - box.b) <= 3;
    }

    static VtPoint Centre(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    void Tap(VtPoint at)
    {
        env.Touch(testsupport::LobbyTestEnvironment::kBegan, at);
        env.Touch(testsupport::LobbyTestEnvironment::kEnded, at);
    }

    SocialUser* me = nullptr;
};

} // namespace socialhub
