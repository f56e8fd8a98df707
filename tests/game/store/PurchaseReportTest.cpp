#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/game/store/CurrencyShopFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PendingReportFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using namespace store_test;
using testsupport::FakeReplyOptions;
using testsupport::PendingReport;
using testsupport::PendingReportFile;

constexpr const char* kReportScript = "salesbuyresult";
constexpr int kReportId = 15;

double Now()
{
    return TimeManager::GetInstance()->GetTotalTime();
}

// A soul product bought with leaf: reported as soon as it is confirmed.
Product SoulForLeaf()
{
    Product soul = Make(6, 2, 30, 3);
    soul.price = 5;
    soul.won = 2000;
    return soul;
}

class PurchaseReport : public CurrencyShopFixture {
  protected:
    std::string Folder() { return bed.Env().SaveFolder(); }

    // Opens the shop on the soul tab and confirms the product: the report goes out.
    void Report(const Product& product = SoulForLeaf())
    {
        ShowWith(3, {product});
        ConfirmFirstRow();
    }
    // Main-thread turns without game time until the report's reply waits to be taken.
    bool UntilReplyWaits()
    {
        return testsupport::ReplyPump::Until(
            [] {
                bool waiting = false;
                RXHttp::GetInstance()->TakeResponseIf([&waiting](const RXHttpRequest& record) {
                    waiting = waiting || record.id == kReportId;
                    return false;
                });
                return waiting;
            },
            [] {});
    }
    bool UntilAnswered()
    {
        return bed.FramesUntil([this] {
            shop->Update();
            return !PendingReportFile::Exists(Folder()) && OfferTestBed::Newest(kPopupMessageBox).has_value();
        });
    }
};

// The kept copy: 10,000 bytes, the query scrambled (bytes 0 and 256 as they are), then the
// product's idx, kind, price, won, basic and bonus.
TEST_F(PurchaseReport, TheKeptCopyHoldsTheQueryAndTheProduct)
{
    Reporter()->SetReceipt(std::string(400, 'r').c_str());
    FakeReplyOptions held;
    held.held = true; // until the kept copy was read
    bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 5, 100, 35), held);
    Report();
    ASSERT_TRUE(bed.FramesUntil([this] { return bed.RequestsOf(kReportScript).size() == 1; }));

    std::ifstream in(Folder() + "/" + PendingReportFile::kName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(PendingReportFile::kSize, bytes.size());
    const std::optional<PendingReport> kept = PendingReportFile::Read(Folder());
    ASSERT_TRUE(kept);
    ASSERT_GT(kept->query.size(), 256u);
    EXPECT_EQ(kept->query[0], bytes[0]);
    EXPECT_EQ(kept->query[256], bytes[256]);
    EXPECT_NE(kept->query[1], bytes[1]);
    EXPECT_EQ(0u, kept->query.find("seq=42&")) << kept->query;
    EXPECT_NE(std::string::npos, kept->query.find("&salestype=2&salesidx=6&")) << kept->query;
    EXPECT_NE(std::string::npos, kept->query.find("&buypayment=0")) << "paid with leaf";
    EXPECT_EQ(
        (std::vector<int32_t>{6, 2, 5, 2000, 30, 3}),
        (std::vector<int32_t>{kept->salesIndex, kept->salesType, kept->price, kept->won, kept->amount, kept->bonus}));
    EXPECT_TRUE(kept->zeroTail);

    bed.Server().ReleaseHeld();
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(OfferTestBed::Text("bls_purchase_successed"), OfferTestBed::Newest(kPopupMessageBox)->text);
}

// A report the server did not read is sent again exactly 5 game seconds after its failure
// was seen, and the kept copy stays until an answer arrives.
TEST_F(PurchaseReport, AFailedReportIsSentAgainFiveSecondsLater)
{
    struct Case {
        const char* name;
        FakeReplyOptions options;
        std::string body;
    };
    FakeReplyOptions unavailable;
    unavailable.status = 503;
    FakeReplyOptions otherKey;
    otherKey.key = FakeReplyOptions::Key::Other;
    otherKey.otherKey = "another key";
    const Case cases[] = {
        {"503 page", unavailable, "<html><body>Service Unavailable</body></html>"},
        {"unreadable reply", otherKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.body.empty())
            bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 5, 100, 35),
                                    c.options);
        else
            bed.Server().QueueRawReply(kReportScript, c.body, c.options);
        bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 5, 100, 35));
        const size_t sent = bed.RequestsOf(kReportScript).size();
        Report();
        ASSERT_TRUE(UntilReplyWaits());
        const double failedAt = Now();
        shop->Update();
        ASSERT_FALSE(RXHttp::GetInstance()->IsTransferRunning());
        double resentAt = 0.0;
        while (resentAt == 0.0 && Now() < failedAt + 6) {
            bed.Env().Tick();
            shop->Update();
            if (RXHttp::GetInstance()->IsTransferRunning())
                resentAt = Now();
        }
        EXPECT_GE(resentAt, failedAt + 5);
        EXPECT_LT(resentAt, failedAt + 5 + 2 * testsupport::LobbyTestEnvironment::kFrameSeconds);
        EXPECT_TRUE(PendingReportFile::Exists(Folder())) << "kept while unanswered";
        ASSERT_TRUE(UntilAnswered());
        EXPECT_EQ(sent + 2, bed.RequestsOf(kReportScript).size());
        EXPECT_EQ(bed.RequestsOf(kReportScript)[sent].params, bed.RequestsOf(kReportScript)[sent + 1].params);
        shop.reset();
        PopupManager::GetInstance()->CloseAll();
    }
}

// A refusal removes the kept copy as an acceptance does, shows the server's text and
// leaves the currencies alone.
TEST_F(PurchaseReport, ARefusalDeletesTheCopyAndShowsTheServersText)
{
    bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(0, "serv_msg_016"));
    Report();
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(OfferTestBed::Text("serv_msg_016"), OfferTestBed::Newest(kPopupMessageBox)->text);
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    EXPECT_EQ(OfferTestBed::kLeaf, values->leaf);
    EXPECT_EQ(OfferTestBed::kBlue, values->blue);
    EXPECT_EQ(OfferTestBed::kSoul, values->soul);
}

// The server's totals replace the player's; the gains, negative ones too, are logged.
TEST_F(PurchaseReport, TheTotalsReplaceThePlayersAndTheGainsAreLogged)
{
    testsupport::GameLogRecords gameLogs;
    const size_t logsBefore = gameLogs.Sent().size();
    bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 4, 130, 2));
    Report();
    ASSERT_TRUE(UntilAnswered());
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    EXPECT_EQ(4, values->leaf);
    EXPECT_EQ(130, values->blue);
    EXPECT_EQ(2, values->soul);
    const auto logs = gameLogs.SentAtLeast(logsBefore + 1);
    ASSERT_EQ(logsBefore + 1, logs.size());
    const auto& members = logs.back().members;
    EXPECT_EQ(6, members.at("itemidx").asInt());
    // The leaf gain (-6) comes first and marks a purchase paid with currency.
    EXPECT_EQ(6, members.at("useblue").asInt());
    EXPECT_EQ(30, members.at("getgold").asInt());
    EXPECT_EQ(-3, members.at("getberry").asInt());
}

// A present names the friend in the report and ends with the friend's banner.
TEST_F(PurchaseReport, APresentNamesTheFriendAndEndsWithTheBanner)
{
    SocialUser friendUser;
    std::snprintf(friendUser.m_szId, sizeof(friendUser.m_szId), "friend9");
    std::snprintf(friendUser.m_szNickname, sizeof(friendUser.m_szNickname), "Mina");
    friendUser.m_nSeq = 99;
    CurrencyShop::s_presentTarget = &friendUser;
    bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 5, 100, 5));
    Report();
    ASSERT_TRUE(UntilAnswered());
    const auto requests = bed.RequestsOf(kReportScript);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("1", requests[0].params.at("presenttype"));
    EXPECT_EQ("friend9", requests[0].params.at("presentemail"));
    EXPECT_EQ("99", requests[0].params.at("presentseq"));
    const auto banner = OfferTestBed::Newest(kPopupAutoText);
    ASSERT_TRUE(banner);
    EXPECT_EQ("Mina" + OfferTestBed::Text("shop_contents_present_result"), banner->text);
    shop.reset();
}

// A report the file cannot hold, or one behind an unanswered earlier report, is sent whole
// without a copy; the earlier copy stays as it was. One log line says so.
TEST_F(PurchaseReport, AReportWithoutRoomInTheFileIsSentWithoutACopy)
{
    PendingReport earlier;
    earlier.query = "seq=42&salesidx=3";
    earlier.salesIndex = 3;
    struct Case {
        const char* name;
        size_t receiptLength;
        bool earlierReport;
        const char* logged;
    };
    const Case cases[] = {{"too long", 4900, false, "too long"}, {"earlier report", 10, true, "without a copy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlierReport) {
            ASSERT_TRUE(PendingReportFile::Write(Folder(), earlier));
        }
        const std::string receipt(c.receiptLength, 'r');
        Reporter()->SetReceipt(receipt.c_str());
        const size_t sent = bed.RequestsOf(kReportScript).size();
        const size_t logged = bed.Env().Log().Count(c.logged);
        FakeReplyOptions held;
        held.held = true; // never answered here
        bed.Server().QueueReply(kReportScript, GameServerFake::SalesBuyResultReply(1, "", 6, 5, 100, 5), held);
        Report();
        ASSERT_TRUE(bed.FramesUntil([&] { return bed.RequestsOf(kReportScript).size() == sent + 1; }));
        EXPECT_EQ(receipt, bed.RequestsOf(kReportScript).back().params.at("receipt"));
        EXPECT_EQ(logged + 1, bed.Env().Log().Count(c.logged));
        const std::optional<PendingReport> kept = PendingReportFile::Read(Folder());
        EXPECT_EQ(c.earlierReport, kept.has_value());
        if (kept) {
            EXPECT_EQ(earlier.query, kept->query);
        }
        shop.reset();
        PopupManager::GetInstance()->CloseAll();
    }
}

} // namespace
