#pragma once
// What the social hub's tests stand on: the lobby's files with the hub's sprite sets, the
// texts the hub shows, the two sounds it plays, the loopback game server, a signed-in player
// with an open Facebook session whose app-request dialogs stay open (a test gives the
// network's answer itself), and frames that run the main-thread tasks (transfer statuses)
// before the popups update.

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/core/Settings.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace socialhub {

constexpr int kPopupMessageBox = 1;
constexpr int kWaitingType = 18;

class SocialHubFixture : public ::testing::Test {
  protected:
    using Pixels = testsupport::LobbyTestEnvironment::Pixels;

    explicit SocialHubFixture(Pixels pixels = Pixels::Unread) : env(pixels) {}

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::SocialSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("social_text_10", "This friend is resting.")
            .Add("empty_score", "No score yet.")
            .Add("social_msg_invite", "Invite %s?")
            .Add("social_msg_invite_ios", "Invite %s now?")
            .Add("defensemode_open_condition", "Clear the first world first.")
            .Add("social_msg_invite_success", "%s joins you.")
            .Add("social_msg_invite_success_ios", "%s was invited.")
            .Add("popupsocial_02", "Invitation %d: %d leaf.")
            .Add("popupsocial_03", "Invitation %d: %d blue.")
            .Add("popupsocial_04", "Invitation %d: the pet %s.")
            .Add("social_msg_soulpresent", "A soul went to %s.")
            .Add("soulrecvenable", "Souls welcome.")
            .Add("soulrecvdisable", "No souls, thanks.")
            .Add("not_enough_soul", "Not enough soul.")
            .Add("post_proc_success", "Received.")
            .Add("post_refused", "That post is gone.")
            .Add("serv_msg_005", "Error five.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        testsupport::CharacterTestBed::ListSoundsInto(env.Bundle(), {kSoundClick, kSoundRefused, kSoundBattleStart});
        // A held reply ends only when the test lets it go, however slow the frames in between.
        port::Settings::Set("http_header_timeout", std::to_string(static_cast<int>(testsupport::kWaitLimitSeconds)));
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetUserSeq(42);
        Player()->SetEmail("player@example");
        facebook.StartOpen("fb-token");
        facebook.DialogPending("apprequests");
    }
    void TearDown() override { port::Settings::Reset(); }

    static UserDataManager* Player() { return UserDataManager::GetInstance(); }
    static PopupManager* Popups() { return PopupManager::GetInstance(); }

    // Sets the stages of world 0 whose bits are in `mask`.
    static void SetFirstWorldMask(uint64_t mask)
    {
        for (int stage = 0; stage < 64; ++stage)
            if (mask & (uint64_t{1} << stage))
                Player()->SetWorldClearBit(0, stage);
    }

    // The network keeps the messages it sent for their cool-down; a test that sends again
    // to the same friend starts from an empty record.
    static void ForgetSentMessages()
    {
        auto* network = dynamic_cast<SocialCorvaneS*>(SocialManager::GetInstance()->GetNetwork());
        if (network && network->GetMessageHistory())
            network->GetMessageHistory()->Clear();
    }

    PopupSocial* OpenHub()
    {
        handle = Popups()->OpenPopup(kPopupSocial, 24, "");
        return Popups()->FindPopupAs<PopupSocial>(handle, kPopupSocial);
    }

    void Frame()
    {
        env.RunMainTasks();
        env.Frame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }
    // Main-thread tasks only, until the condition holds: replies arrive, nobody takes them.
    static bool ArrivalsUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [] {});
    }

    static SocialRow* RowOf(const PopupSocial& hub, const SocialUser* user)
    {
        for (SocialRow* row : hub.GetRows())
            if (row->user == user)
                return row;
        return nullptr;
    }

    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    static std::vector<testsupport::PopupListing> OpenOfType(int type)
    {
        std::vector<testsupport::PopupListing> found;
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
            if (popup.type == type)
                found.push_back(popup);
        return found;
    }

    testsupport::LobbyTestEnvironment env;
    testsupport::FakeServer server;
    testsupport::FacebookScript facebook;
    PopupHandle handle = -1;
};

} // namespace socialhub
