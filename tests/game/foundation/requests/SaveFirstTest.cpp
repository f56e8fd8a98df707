/*
 * Runs the save-first path of RXHttp against a local fake server. A request is held while the
 * player's save is uploaded, the upload's reply is read, and then the held request goes out. The
 * tests queue the server's replies first, send, then poll for finished records by request id. An
 * accepted upload removes the save and a refused one keeps it, yet both let the held request
 * through, while a failed upload stops it. The player data, the HTTP client and the server list
 * are singletons that the fixture fills before a test body runs.
 */
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/SaveDataParams.h"
#include "game/foundation/requests/ServerList.h"
#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/SaveDataExpectation.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::SaveDataExpectation;

constexpr const char* kSavedUserId = "p9001";

class SaveFirst : public testsupport::TempHomeTest {
  protected:
    // The save upload takes its address from ServerList, so the fake server must be registered
    // here. Without an entry the upload goes to a bare script name and ends with status 3, as the
    // last test shows. The user data must be initialized before the sequence number and the
    // language are set.
    void SetUp() override
    {
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        UserDataManager::Initialize();
        testsupport::SetOwnSocialUser(kSavedUserId, -1);
        Player()->SetUserSeq(4242);
        // The client adds this to requests by itself: the held shop request arrives with
        // language=2 although its caller never passes it.
        Player()->GetOptions()->languageIndex = 2;
    }

    static UserDataManager* Player() { return UserDataManager::GetInstance(); }
    static RXHttp* Client() { return RXHttp::GetInstance(); }
    bool SaveExists() const
    {
        // The path is built from kSavedUserId, so the answer does not follow a test that switches
        // to another own user.
        return std::filesystem::exists(testsupport::PlayerSaveWriter::PathFor(SaveFolder(), kSavedUserId));
    }
    std::string Url(const char* script) const { return server.GameBase() + script; }

    // A save-first sender: uploads a waiting save first.
    void SendItemShopBuy()
    {
        // With no save file waiting, this sends the shop request at once. SaveDataAndRequest
        // differs: tests below call it without writing a save first and still get an upload.
        Client()->RequestAfterSave(HP_ITEMSHOP_BUY, Url("item_shop_contents_buy.php").c_str(),
                                   RequestParams::FromQuery("?seq=4242&nItemSeq=31&byItemGrade=2"));
    }
    // The screen's poll until a record of `id` is taken.
    RXHttpRequest* Poll(int id)
    {
        RXHttpRequest* taken = nullptr;
        // Once a record is taken, the short circuit stops a second take from replacing it. If the
        // pump gives up first, the result is null, so callers assert on it before reading the
        // status.
        testsupport::ReplyPump::Until([&] { return taken || (taken = Client()->TakeResponseById(id)) != nullptr; },
                                      nullptr);
        return taken;
    }
    // Lists the script names in order of arrival since the server started. A test that loops over
    // cases must therefore skip the entries of earlier rounds.
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    testsupport::FakeServer server;
};

TEST_F(SaveFirst, WaitingSaveIsUploadedWithEveryKeyThenTheHeldRequest)
{
    testsupport::PlayerStateBuilder().Typical();
    Player()->SaveDataFile();
    // Replies are matched by script name and must be queued before the send, since the upload may
    // reach the server as soon as the pump runs.
    server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(1));
    server.QueueReply("item_shop_contents_buy", testsupport::XmlReply().Int("bySuccess", 1));
    SendItemShopBuy();

    RXHttpRequest* upload = Poll(HP_SAVE_DATA);
    ASSERT_NE(nullptr, upload);
    // Status 2 marks an answered request and 3 a failed one.
    ASSERT_EQ(2, upload->status);
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("save_data", testsupport::kWaitLimitSeconds, &request));
    EXPECT_TRUE(SaveDataExpectation::ExpectSaveData(request.params, kSavedUserId));
    // List fields are joined with dots, so two dots mean three values. The ten item fields must
    // have equal lengths because the values at one position describe one item.
    for (const char* field : {"ItemDBSeq", "ItemType", "ItemIndex", "ItemGrade", "UpgradeCount", "UpgradeValue",
                              "Opt_1", "Opt_2", "Opt_Value_1", "Opt_Value_2"})
        EXPECT_EQ(2, std::count(request.params[field].begin(), request.params[field].end(), '.')) << field;
    // The two lists are read by position: army 0 has level 5 and army 2 has level 9. Army 1 is
    // left out and not sent as a gap.
    EXPECT_EQ("0.2", request.params["ArmyIndex"]);
    EXPECT_EQ("5.9", request.params["Lv"]);

    // Reading the accepted reply is what deletes the save file and empties the pending items and
    // results. Polling for the upload alone does not do it, so this call has to come before the
    // checks below.
    ASSERT_NE(nullptr, Client()->RecvSaveData(upload, true));
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(0, Player()->GetPendingItemCountOfKind(1));
    EXPECT_EQ(0, Player()->GetPendingBattleResultCount());
    RXHttpRequest* held = Poll(HP_ITEMSHOP_BUY);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(2, held->status);
    EXPECT_EQ((std::vector<std::string>{"save_data", "item_shop_contents_buy"}), Scripts());
    // WaitFor overwrites the record used for the upload. The whole map is compared, so an extra or
    // missing parameter fails the test as well as a wrong value.
    ASSERT_TRUE(server.WaitFor("item_shop_contents_buy", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"seq", "4242"}, {"nItemSeq", "31"}, {"byItemGrade", "2"}, {"language", "2"}}),
              request.params);
}

TEST_F(SaveFirst, RefusedUploadKeepsTheSaveAndStillSendsTheHeldRequest)
{
    struct Case {
        const char* name;
        std::string reply;
        bool accepted;
    };
    // A reply that lacks the server element counts as refused, the same as bySuccessUser 0. In
    // both cases the player's results must survive for a later upload.
    const Case cases[] = {
        {"bySuccessUser 1", SaveDataExpectation::SaveDataReply(1).Document(), true},
        {"bySuccessUser 0", SaveDataExpectation::SaveDataReply(0).Document(), false},
        {"no server element", SaveDataExpectation::ReplyWithoutServer(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results kept by a refused round would otherwise add up. Clearing them first makes the
        // expected count exactly 1 after a refusal and 0 after an acceptance.
        Player()->ClearPendingBattleResults();
        testsupport::PlayerStateBuilder().PendingResult(1, 1);
        Player()->SaveDataFile();
        server.QueueRawReply("save_data", c.reply);
        server.QueueReply("item_shop_contents_buy", testsupport::XmlReply().Int("bySuccess", 1));
        SendItemShopBuy();
        RXHttpRequest* upload = Poll(HP_SAVE_DATA);
        ASSERT_NE(nullptr, upload);
        ASSERT_NE(nullptr, Client()->RecvSaveData(upload, true));
        // The file and the pending results must agree: both are gone after an acceptance and both
        // remain after a refusal.
        EXPECT_EQ(!c.accepted, SaveExists());
        EXPECT_EQ(c.accepted ? 0 : 1, Player()->GetPendingBattleResultCount());
        ASSERT_NE(nullptr, Poll(HP_ITEMSHOP_BUY));
        Player()->DeleteDataFile();
    }
    // Three rounds with two requests each give 6, so a refusal neither repeats the upload nor
    // drops the held request.
    EXPECT_EQ(6u, server.Requests().size());
}

TEST_F(SaveFirst, FailedUploadSendsNothingMore)
{
    Player()->SaveDataFile();
    // The lambda is called on the spot to build the options in one expression. The body is the
    // accepted reply, so it is the 404 status alone that makes the upload fail.
    server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(1), [] {
        testsupport::FakeReplyOptions options;
        options.status = 404;
        return options;
    }());
    SendItemShopBuy();
    RXHttpRequest* upload = Poll(HP_SAVE_DATA);
    ASSERT_NE(nullptr, upload);
    EXPECT_EQ(3, upload->status);
    // The shop request stays held after the failure and is not thrown away.
    EXPECT_EQ(HP_ITEMSHOP_BUY, Client()->GetDeferredRequestId());
    // The condition never holds, so the pump runs for its full 0.2 limit. That gives a wrongly
    // released request time to reach the server before the scripts are compared.
    testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.2);
    EXPECT_EQ((std::vector<std::string>{"save_data"}), Scripts());
    EXPECT_TRUE(SaveExists());
}

// The screen's poll of a save-first request: an accepted or refused upload is read by the
// poll and the held request's reply follows; a failed upload is handed to the screen.
TEST_F(SaveFirst, ThePollAfterASaveHandsOverTheReplyOrAFailedUpload)
{
    struct Case {
        const char* name;
        bool saveWaiting;
        int uploadStatus;
        int takenId;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        {"no save waiting", false, 200, HP_ITEMSHOP_BUY, {"item_shop_contents_buy"}},
        {"upload answered", true, 200, HP_ITEMSHOP_BUY, {"save_data", "item_shop_contents_buy"}},
        {"upload failed", true, 404, HP_SAVE_DATA, {"save_data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps the requests of earlier rows. This count marks where the current row
        // begins, and the comparison at the end of the loop starts there.
        const size_t before = server.Requests().size();
        // Removes a save left by an earlier row, so that only saveWaiting decides whether an
        // upload comes first.
        Player()->DeleteDataFile();
        if (c.saveWaiting) {
            Player()->SaveDataFile();
            testsupport::FakeReplyOptions uploadOptions;
            uploadOptions.status = c.uploadStatus;
            server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(1), uploadOptions);
        }
        // The failed row never uses this reply. It is the last row, so no unused reply is left for
        // a later one; a row added after it would find one waiting.
        server.QueueReply("item_shop_contents_buy", testsupport::XmlReply().Int("bySuccess", 1));
        SendItemShopBuy();
        RXHttpRequest* taken = nullptr;
        testsupport::ReplyPump::Until(
            [&] { return taken || (taken = Client()->TakeReplyAfterSave(HP_ITEMSHOP_BUY)) != nullptr; }, nullptr);
        ASSERT_NE(nullptr, taken);
        EXPECT_EQ(c.takenId, taken->id);
        EXPECT_EQ(c.takenId == HP_ITEMSHOP_BUY, taken->status == RXHttpRequest::kFinished);
        testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.2);
        // A record is handed over once. After the extra pumping a second call must return null,
        // for the failed upload too.
        EXPECT_EQ(nullptr, Client()->TakeReplyAfterSave(HP_ITEMSHOP_BUY));
        const std::vector<std::string> scripts = Scripts();
        EXPECT_EQ(c.scripts, std::vector<std::string>(scripts.begin() + static_cast<long>(before), scripts.end()));
    }
}

TEST_F(SaveFirst, UploadParametersEndWithTheResultCount)
{
    // One army and no items show both forms of a list: a filled one, and an empty one that is
    // still sent with its name and a count of 0.
    testsupport::PlayerStateBuilder().Values().Army(3, true, 3, 4, 0);
    RequestParams params;
    ASSERT_TRUE(SaveDataParams::Build(&params));
    const std::string query = params.ToQuery();
    const std::string tail = "&ResultCount=0";
    // Without this check a query shorter than the tail would make the unsigned subtraction wrap
    // around, and substr would throw.
    ASSERT_GE(query.size(), tail.size());
    EXPECT_EQ(tail, query.substr(query.size() - tail.size()));
    // A find result of 0 means the query starts with this text, so the order of the leading
    // members is fixed and not just their presence.
    EXPECT_EQ(0u, query.find("?seq=4242&email=p9001&nBlue=1200&nLeaf=34&nSoul=7&nSoulBonus=2&nMaxSoul=15"
                             "&nHeroLv=17&nExp=23456&byDeckCount=3&bySlotCount=25&byLvBase=10"));
    EXPECT_NE(std::string::npos, query.find("&ItemCount=0&ItemDBSeq=&ItemType=&"));
    EXPECT_NE(std::string::npos, query.find("&ArmyCount=1&ArmyIndex=3&Lv=4&AwakeLv=0&skillcount=0&SkillIndex="));
}

TEST_F(SaveFirst, OwnIdTravelsAsOneEmailMember)
{
    // The id holds the query's own separators. Unless it is encoded, "&seq=7" would arrive as a
    // second seq member beside the real 4242 and the email would end at "abc".
    testsupport::SetOwnSocialUser("abc&seq=7", -1);
    server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(0));
    Client()->SaveDataAndRequest(HP_OPEN_DECK, Url("open_deck.php").c_str(), "?seq=4242");
    ASSERT_NE(nullptr, Poll(HP_SAVE_DATA));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("save_data", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("abc&seq=7", request.params["email"]);
    EXPECT_EQ("4242", request.params["seq"]);
    EXPECT_TRUE(SaveDataExpectation::ExpectSaveData(request.params, "abc&seq=7"));
}

TEST_F(SaveFirst, WithoutAnOwnUserTheHeldRequestGoesAlone)
{
    Player()->SaveDataFile();
    // The save is written while the user still exists. The missing upload is then due to the
    // missing user and not to a missing save, and the file stays on disk.
    testsupport::RemoveOwnSocialUser();
    server.QueueReply("open_deck", testsupport::XmlReply().Int("ret", 1));
    Client()->SaveDataAndRequest(HP_OPEN_DECK, Url("open_deck.php").c_str(), "?seq=4242");
    ASSERT_NE(nullptr, Poll(HP_OPEN_DECK));
    EXPECT_EQ((std::vector<std::string>{"open_deck"}), Scripts());
    EXPECT_TRUE(SaveExists());
}

// Stands outside the fixture because SetUp would register a server. The held request has a full
// address but the upload has none, so the upload fails with status 3 and the held request remains
// deferred.
TEST(SaveFirstWithoutServers, UploadToTheBareScriptNameFails)
{
    testsupport::TestRoots roots;
    port::Settings::Set("http_header_timeout", "1");
    UserDataManager::Initialize();
    testsupport::SetOwnSocialUser(kSavedUserId, -1);
    RXHttp::GetInstance()->SaveDataAndRequest(HP_OPEN_DECK, "http://127.0.0.1:1/gs/open_deck.php", "?seq=1");
    RXHttpRequest* upload = nullptr;
    testsupport::ReplyPump::Until(
        [&] { return upload || (upload = RXHttp::GetInstance()->TakeResponseById(HP_SAVE_DATA)) != nullptr; }, nullptr);
    ASSERT_NE(nullptr, upload);
    EXPECT_EQ(3, upload->status);
    EXPECT_EQ(HP_OPEN_DECK, RXHttp::GetInstance()->GetDeferredRequestId());
}

} // namespace
