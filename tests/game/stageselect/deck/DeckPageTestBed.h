/*
 * Turns taps and frames into calls on a page that a derived class supplies through three hooks,
 * and gives the tests ways to look at what came of them. A tap goes through Touch and Frame, and a
 * server reply takes effect only while frames run, which is what FramesUntil is for. A derived
 * SetUp has to call this one first, because sprites, sounds, the server's address and the player
 * must be in place before a page is built. Results are read from the shared player, the popup list
 * and the server's record of requests.
 */
#pragma once
// What the deck page tests stand on: the lobby environment with the deck page's sprites,
// the loopback game server in the server list, a signed-in player with four open deck
// slots, known slot prices and balances. A frame runs the popups, then the page, and
// draws both; a page test bed says how its page updates, draws and takes a touch.

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "port/core/Settings.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace decktest {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;

constexpr int kUserSeq = 4242;
constexpr int kSlotPopup = 10;
constexpr int kLevelUpPopup = 12;

// Reads the live value on each call, so it can stand in a condition that FramesUntil asks again
// and again.
inline int Blue()
{
    return Player()->GetPlayerValues()->blue;
}

inline int Leaf()
{
    return Player()->GetPlayerValues()->leaf;
}

inline int OpenSlots()
{
    return Player()->GetPlayerValues()->deckCount;
}

class DeckPageTestBed : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::StageSelectSpriteFixtures::Write(env.Bundle(), 1));
        // The sound files have to be in the bundle before the group is loaded on the next line.
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser("p4242", -1);
        Player()->SetUserSeq(kUserSeq);
        testsupport::PlayerStateBuilder().DeckCount(4);
        int32_t* prices = Player()->GetDeckOpenPrices();
        // The top byte holds the currency and the rest the amount, so a plain 100 is blue and (1
        // << 24) | 100 = 16777316 is 100 leaf. The first entry is charged for slot 4, the first
        // one still locked.
        prices[0] = 100;             // 100 blue
        prices[1] = (1 << 24) | 100; // 100 leaf
        prices[2] = 300;
        prices[3] = 400;
        Player()->SetBlue(1000);
        Player()->SetLeaf(500);
    }

    // The hooks are pure virtual, so each page's test bed has to say how its page takes part in a
    // frame.
    virtual void UpdatePage() = 0;
    virtual void DrawPage() = 0;
    virtual void TouchPage() = 0;

    void Frame()
    {
        env.Tick();
        Popups()->Update();
        UpdatePage();
        Draw();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The page is drawn before the popups, so a popup lies over it as on the screen.
    void Draw()
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        DrawPage();
        Popups()->Draw();
    }
    void Touch(int phase, VtPoint at)
    {
        // The page gets a touch only if the environment has not taken it, so an open popup can
        // keep a tap from the page.
        if (!env.Touch(phase, at))
            TouchPage();
    }
    // A frame runs after each phase, so the page is updated between the press and the release and
    // does not get both at once.
    void Tap(VtPoint at)
    {
        Touch(LobbyTestEnvironment::kBegan, at);
        Frame();
        Touch(LobbyTestEnvironment::kEnded, at);
        Frame();
    }
    static VtPoint CentreOf(const VtRect& rect)
    {
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    // Goes through the whole list and keeps the last match, so of two popups of one type the later
    // in the list is returned. With no match the optional is empty, which lets the tests use it as
    // a yes or no.
    static std::optional<PopupListing> NewestOfType(int type)
    {
        std::optional<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                found = popup;
        }
        return found;
    }
    // The texts the deck pages' server replies show.
    void WriteServerTexts()
    {
        testsupport::TextTableWriter()
            .Add("server_connect", "Connecting")
            .Add("deck_refused", "No more slots today.")
            .Add("level_refused", "Not now.")
            .Write(env.Bundle(), "string_en.xml");
        // Loaded again after writing, so that the texts in use are the ones just written.
        TextScript::GetInstance()->Load(0);
    }
    // Confirms the deck-slot offer a tap on a locked slot opened.
    void BuyOfferedSlot()
    {
        constexpr int kSlotOfferPopup = 10;
        constexpr int kSlotOfferBuyButton = 19;
        const std::optional<PopupListing> offer = NewestOfType(kSlotOfferPopup);
        ASSERT_TRUE(offer);
        // The click goes by handle and button id, not by position, so the popup's layout does not
        // matter here.
        ASSERT_TRUE(PopupInspector::ClickButton(offer->handle, kSlotOfferBuyButton));
        Frame();
    }
    // Returns false if the time runs out before the condition holds, so callers assert the result
    // before they look any further.
    bool FramesUntil(const std::function<bool()>& done, double seconds = testsupport::kWaitLimitSeconds)
    {
        return testsupport::ReplyPump::Until(
            done, [this] { Frame(); }, seconds);
    }
    // Returns copies in the order the server lists them, so a count taken before a purchase can be
    // compared with one taken after it.
    std::vector<testsupport::FakeRequestRecord> RequestsOf(const std::string& script) const
    {
        std::vector<testsupport::FakeRequestRecord> found;
        for (const testsupport::FakeRequestRecord& request : server.Requests()) {
            if (request.script == script)
                found.push_back(request);
        }
        return found;
    }
    // The connection is reset after 8 bytes, too few for even the status line, so the queued reply
    // never arrives whole.
    static testsupport::FakeReplyOptions Closed()
    {
        testsupport::FakeReplyOptions options;
        options.resetAfterBytes = 8;
        return options;
    }
    static testsupport::FakeReplyOptions Status(int status)
    {
        testsupport::FakeReplyOptions options;
        options.status = status;
        return options;
    }
    static testsupport::FakeReplyOptions Delayed(int milliseconds)
    {
        testsupport::FakeReplyOptions options;
        options.headerDelayMs = milliseconds;
        return options;
    }

    // The server is declared after the environment, so it is built after it and destroyed before
    // it.
    LobbyTestEnvironment env;
    testsupport::FakeServer server;
};

} // namespace decktest
