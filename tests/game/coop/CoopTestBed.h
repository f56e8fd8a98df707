#pragma once
// What the co-op tests stand on: the lobby's files with the co-op and social sprite sets,
// the texts the co-op screens show, the loopback game server, a signed-in player with a
// social record and friends, and frames that run the main-thread tasks (transfer
// statuses) before the screens update.

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "port/core/Settings.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/CoopReplies.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/CoopSpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace coop {

constexpr int kPlayerSeq = 42;
constexpr int kMessageType = 19;
constexpr int kIndicatorType = 18;
constexpr int kNoticeType = 1;

class CoopTestBed : public ::testing::Test {
  protected:
    using Pixels = testsupport::LobbyTestEnvironment::Pixels;

    // Suites that read the drawn pixels back ask for them; the others draw on the smaller surface.
    explicit CoopTestBed(Pixels pixels = Pixels::Unread) : env(pixels) {}

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::SocialSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::CoopSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("server_connect", "Connecting")
            .Add("bag_full", "Your bag is full.")
            .Add("Friends_with_game_alert", "Play with your friends!")
            .Add("sng_result_notice", "Rewards go to your bag.")
            .Add("sng_world_stage_normal", "World %d normal %d")
            .Add("sng_world_stage_hell", "World %d hard %d")
            .Add("sng_world_stage_death", "World %d chaos %d")
            .Add("today_sng_connect", "Today")
            .Add("sng_connect", "d ago")
            .Add("add_max_friends", "More friend slots?")
            .Add("sng_facebook_request", "Invitation sent")
            .Add("sng_add_friends_request", "Friend request sent")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        port::Settings::Set("http_header_timeout", "2");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetUserSeq(kPlayerSeq);
        Player()->SetEmail("player@example");
        me = testsupport::SocialNetworkFixture::SetOwnUser(1000, "Me", kPlayerSeq);
    }
    void TearDown() override { port::Settings::Reset(); }

    static UserDataManager* Player() { return UserDataManager::GetInstance(); }
    static PopupManager* Popups() { return PopupManager::GetInstance(); }

    void Frame()
    {
        env.RunMainTasks();
        env.Frame();
        if (step)
            step();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    bool FramesUntil(const std::function<bool()>& done, double boundSeconds = testsupport::kWaitLimitSeconds)
    {
        return testsupport::ReplyPump::Until(
            done, [this] { Frame(); }, boundSeconds);
    }

    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    static std::vector<std::string> TextsOfType(int type)
    {
        std::vector<std::string> texts;
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
            if (popup.type == type)
                texts.push_back(popup.text);
        return texts;
    }

    // One attack record with every element the list reads; `drop` leaves one out.
    static testsupport::XmlReply::Fields Attack(int gameIndex, int ownerSeq, const std::string& ownerId, int complete,
                                                const std::string& drop = "")
    {
        return testsupport::CoopReplies::Attack(gameIndex, ownerSeq, ownerId, complete, drop);
    }

    testsupport::LobbyTestEnvironment env;
    testsupport::FakeServer server;
    SocialUser* me = nullptr;
    // Runs after every frame: the screen under test's own update.
    std::function<void()> step;
};

} // namespace coop
