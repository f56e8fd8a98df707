// A game-server reply body as the social hub takes it: served by the loopback game server as
// the answer to the hub's own request of the friend-battle list, the post box and the defence
// ranking, each page opened on a fresh hub in turn, its reply handled on the frames that
// follow and the page drawn once.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/social/hub/PopupSocial.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using testsupport::SocialNetworkFixture;

// Clears stages 0 to 5 of the first world: the defence and battle pages are open.
constexpr int kClearedStages = 6;
constexpr int kBannerParam = 24;
// The panel's opening, after which a page waiting for it sends its request.
constexpr int kOpeningFrames = 20;

struct Page {
    const char* script;
    int mode;
};

constexpr Page kPages[] = {
    {"vs_list", PopupSocial::kVersus},
    {"social_soul_post", PopupSocial::kPosts},
    {"defense_rank", PopupSocial::kFriends},
};

class HubBench {
  public:
    HubBench()
    {
        if (!testsupport::SocialSpriteFixtures::Write(m_lobby.Bundle())) {
            std::fprintf(stderr, "social_hub_reply: the hub's sprite sets cannot be written\n");
            std::abort();
        }
        FuzzEnvironment::SilenceLog();
        ServerList::GetInstance()->AddServer(0, m_server.GameBase().c_str(), 0);
        UserDataManager* player = UserDataManager::GetInstance();
        player->SetUserSeq(42);
        player->SetEmail("player@example");
        for (int stage = 0; stage < kClearedStages; ++stage)
            player->SetWorldClearBit(0, stage);
        m_facebook.StartOpen("fb-token");
        m_facebook.DialogPending("apprequests");
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        SocialNetworkFixture::AddFriend(501, "Ann", 11);
        SocialNetworkFixture::AddFriend(502, "Bob", 12);
    }

    void Answer(const Page& page, const std::string& body)
    {
        // The body goes out as it is, to every request of the page's script.
        m_server.Handle(
            "POST", std::string("/gs/") + page.script + ".php",
            [body](const httplib::Request&, httplib::Response& response) { response.set_content(body, "text/plain"); });
        SocialManager::GetInstance()->ClearRecords();
        PopupManager* popups = PopupManager::GetInstance();
        auto* hub = popups->FindPopupAs<PopupSocial>(popups->OpenPopup(kPopupSocial, kBannerParam, ""), kPopupSocial);
        if (hub) {
            hub->SetMode(page.mode);
            int frames = 0;
            testsupport::ReplyPump::Until(
                [hub, &frames] { return frames >= kOpeningFrames && hub->GetPendingRequestCount() == 0; },
                [this, &frames] {
                    Frame();
                    ++frames;
                });
            m_lobby.DrawPopups();
        }
        popups->CloseAll();
    }

  private:
    void Frame()
    {
        m_lobby.RunMainTasks();
        m_lobby.Tick();
        PopupManager::GetInstance()->Update();
    }

    testsupport::LobbyTestEnvironment m_lobby;
    testsupport::FakeServer m_server;
    testsupport::FacebookScript m_facebook;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    static HubBench* bench = new HubBench();
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const Page& page : kPages)
        bench->Answer(page, body);
    return 0;
}
