/*
 * Drives VtCorvaneBillingIOS through whole purchases against a fake game server and the sandbox
 * store, and pins the cipher used for the bodies. A purchase runs from PurchaseRequest through
 * register, payment, verify and consume, and its outcome reaches BridgeLog as lines of text. Buy
 * initialises the fixture's flow on its first call, then pumps replies until that log ends in
 * success or fail; the events, the bodies sent and the pending file are read after that.
 * KeepPurchase has to run before Buy, because the flow takes up kept purchases ahead of the
 * product asked for.
 */
#include "engine/ios/VtCorvaneBillingIOS.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/store/AESExtention.h"
#include "game/store/DataSaver.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/BillingServer.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PendingPurchaseFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::BillingServer;
using testsupport::FakeServer;

// What the flow tells the bridge, one line per call.
class BridgeLog : public CorvaneBillingDelegate {
  public:
    void onSetPurchaseResult(const char* text) override { events.push_back(std::string("result ") + text); }
    void onSetPurchaseProduct(const char* productId) override { events.push_back(std::string("product ") + productId); }
    void onPurchaseSuccess() override { events.push_back("success"); }
    void onPurchaseFail() override { events.push_back("fail"); }

    // Looks at the last event alone, so the result and product lines before it do not end a wait.
    // The empty check comes first because back() on an empty vector is undefined.
    bool Ended() const { return !events.empty() && (events.back() == "success" || events.back() == "fail"); }

    // In order of arrival: the outcome is at back() and the product just before it.
    std::vector<std::string> events;
};

// An absent field reads as a null value whose asString is empty, so a text check on it fails as an
// ordinary mismatch.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The member order matters, as members are built top down and destroyed bottom up: billingServer
// needs server, and flow holds a pointer to bridge, which therefore has to outlive it.
class BillingFlow : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        VtDebug_Enable(1);
        // The flow member already exists when SetUp runs, but Buy initialises it later, so the
        // mode is in place before the store starts.
        port::Settings::Set("store_mode", "sandbox");
        Json::Value gameData(Json::objectValue);
        // Both values come back in the result event. Object keys are written in byte order there,
        // so ProuctID stands before blue.
        gameData["blue"] = 150;
        gameData["ProuctID"] = 77;
        billingServer.SetGameData(gameData);
    }

    // Builds each address from the server's base, a script name and ".php". An empty
    // registerScript leaves the register address empty while verify and consume keep theirs. The
    // ids given here, such as 42 and kakao42, are the ones the expected bodies spell out.
    void InitializeBilling(VtCorvaneBillingIOS& billing, const std::string& registerScript = BillingServer::kRegister)
    {
        const std::string base = server.GameBase();
        billing.Initialize(
            42, "kakao42", "GAME01", "corvane", "1001", registerScript.empty() ? "" : base + registerScript + ".php",
            base + BillingServer::kVerify + ".php", base + BillingServer::kConsume + ".php", FakeServer::kDefaultKey);
    }

    // Returns true once the last event is success or fail, and false if the pump gives up first,
    // so callers assert it before they read events.back(). A receiver turns the purchase into a
    // present.
    bool Buy(const std::string& product, const std::string& receiver = "")
    {
        if (!initialized)
            InitializeBilling(flow);
        initialized = true;
        // Cleared before the request: a success left by an earlier purchase would make Ended true
        // at once and end the wait before anything happened.
        bridge.events.clear();
        flow.PurchaseRequest(product, receiver);
        return testsupport::ReplyPump::Until([this] { return bridge.Ended(); }, [] {});
    }

    // Replaces the pending file with a list of one purchase, as an earlier run would have left it.
    // The market id derives from the transaction id: "TX70" gives "M-TX70" and an empty id gives
    // "M-". If the save fails, ASSERT_TRUE leaves only this helper and the calling test goes on
    // with the failure recorded.
    static void KeepPurchase(const std::string& transactionId, const std::string& item, const std::string& receipt)
    {
        Purchase kept;
        kept.setTransactionId(transactionId);
        kept.setItemId(item);
        kept.setTransactionIdOnMarket("M-" + transactionId);
        kept.setDate("20260101");
        kept.setReceipt(receipt);
        Json::Value requests(Json::arrayValue);
        requests.append(kept.getDictionary());
        ASSERT_TRUE(DataSaver::saveFile(requests));
    }

    // Reads through PendingPurchaseFile, since DataSaver::loadFile gives no value for an empty
    // list. An unreadable file counts as 0, which would look like an empty list without the
    // recorded failure.
    static size_t PendingCount()
    {
        const auto entries = testsupport::PendingPurchaseFile::Read(port::Paths::Documents());
        EXPECT_TRUE(entries.has_value()) << "the kept purchases read as a property list";
        return entries ? entries->size() : 0;
    }

    FakeServer server;
    BillingServer billingServer{server};
    BridgeLog bridge;
    // Initialized by the first purchase, so tests with their own flow have the store alone.
    VtCorvaneBillingIOS flow{&bridge};
    bool initialized = false;
};

TEST(BillingCipher, AKnownAnswerPinsTheFlowAndTheFake)
{
    // The cipher adds a key byte to each text byte and then writes Base64: 0x41 and 0x42 plus 1
    // give 0x42 and 0x43, which is "BC" and in Base64 "QkM=".
    EXPECT_EQ("QkM=", VtCorvaneBillingIOS::Encrypt("AB", "\x01")) << "a one-byte key shifts every byte";
    // A longer key is read from one place back: 0x61 + 2 = 0x63 and 0x61 + 1 = 0x62, so "aa"
    // becomes "cb" and then "Y2I=".
    EXPECT_EQ("Y2I=", VtCorvaneBillingIOS::Encrypt("aa", "\x01\x02")) << "byte 0 takes the key's last byte";
    // The server tests need both implementations to agree. The fixed answers above catch a change
    // made to both alike, which this comparison would miss.
    EXPECT_EQ(testsupport::FakeCipher::Encipher("aa", "\x01\x02"), VtCorvaneBillingIOS::Encrypt("aa", "\x01\x02"));
    EXPECT_EQ(std::optional<std::string>("aa"), VtCorvaneBillingIOS::Decrypt("Y2I=", "\x01\x02"));
}

TEST(BillingCipher, TheDecoderSkipsBlanksAndRefusesForeignCharacters)
{
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // An empty text is valid and gives no bytes, while nullopt means refused. "QkM" lacks its
    // padding and still gives "BC". "QkMxQ" has one character after a full group of four, and its
    // 6 bits cannot fill a byte.
    const Case cases[] = {
        {"", std::string()},        {"QkM=", std::string("BC")}, {" Qk\r\nM= ", std::string("BC")},
        {"QkM", std::string("BC")}, {"Qk-M", std::nullopt},      {"QkMxQ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, AESExtention::decodeBase64String(c.text)) << c.text;
    EXPECT_EQ("", AESExtention::base64Encode(""));
}

// The three bodies, deciphered, are the styled JSON the scripts read, for a purchase of
// one's own and a present.
TEST_F(BillingFlow, TheScriptsGetTheStyledBodiesAndSuccessPassesTheGameData)
{
    struct Case {
        const char* receiver;
        const char* giftFlag;
        const char* friendId;
    };
    // The receiver shows in two places: the register body carries only the flag, "Y" for friend9,
    // and the verify body carries the id itself as FrndKakaoID.
    const Case cases[] = {{"", "N", ""}, {"friend9", "Y", "friend9"}};
    int purchase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giftFlag);
        ASSERT_TRUE(Buy("blue_500", c.receiver));
        ++purchase;
        // The server numbers its registrations, so the own purchase is TX1 and the present TX2.
        const std::string transactionId = "TX" + std::to_string(purchase);
        EXPECT_EQ((std::vector<std::string>{"result {\n   \"ProuctID\" : 77,\n   \"blue\" : 150\n}\n",
                                            "product blue_500", "success"}),
                  bridge.events);

        // Compared as text and not as parsed JSON, so the three-space indent, the key order and
        // the final line break are part of the check, as is UserSeq being a number while UserKey
        // is a string.
        EXPECT_EQ(std::string("{\n   \"GameCode\" : \"GAME01\",\n   \"GiftFlag\" : \"") + c.giftFlag +
                      "\",\n   \"ItemId\" : \"blue_500\",\n   \"KakaoID\" : \"kakao42\",\n"
                      "   \"StoreType\" : \"appstore\",\n   \"UserKey\" : \"1001\",\n"
                      "   \"UserPhoneNumber\" : \"0\",\n   \"UserSeq\" : 42,\n   \"UserType\" : \"corvane\",\n"
                      "   \"userIP\" : \"0\"\n}\n",
                  billingServer.BodiesOf(BillingServer::kRegister).back());

        const std::string verify = billingServer.BodiesOf(BillingServer::kVerify).back();
        // The store makes the market id and the receipt at run time, so both are taken from the
        // sent body. Decoding the receipt first shows that it names this product and this
        // transaction; only then do the values go into the expected text.
        const Json::Value sent = Parse(verify)["Purchases"][0];
        std::string receipt;
        ASSERT_TRUE(testsupport::FakeCipher::Base64Decode(sent["receiptData"].asString(), &receipt));
        const Json::Value storeReceipt = Parse(receipt);
        EXPECT_EQ("blue_500", storeReceipt["product"].asString());
        EXPECT_EQ(storeReceipt["transaction"].asString(), sent["marketTID"].asString());
        EXPECT_EQ(std::string("{\n   \"ApplicationId\" : \"") + VtDevice_GetBundleIdentifier() +
                      "\",\n   \"FrndKakaoID\" : \"" + c.friendId +
                      "\",\n   \"GameCode\" : \"GAME01\",\n   \"KakaoID\" : \"kakao42\",\n"
                      "   \"Purchases\" : [\n      {\n         \"marketTID\" : \"" +
                      sent["marketTID"].asString() +
                      "\",\n         \"purchaseData\" : \"\",\n         \"receiptData\" : \"" +
                      sent["receiptData"].asString() +
                      "\",\n         \"signature\" : \"\",\n"
                      "         \"transactionId\" : \"" +
                      transactionId +
                      "\"\n      }\n   ],\n"
                      "   \"StoreType\" : \"appstore\",\n   \"UserKey\" : \"1001\",\n"
                      "   \"UserPhoneNumber\" : \"0\",\n   \"UserSeq\" : 42,\n   \"UserType\" : \"corvane\",\n"
                      "   \"VerifyType\" : \"PU\"\n}\n",
                  verify);

        EXPECT_EQ("{\n   \"KakaoID\" : \"kakao42\",\n   \"UserKey\" : \"1001\",\n   \"UserPhoneNumber\" : \"0\",\n"
                  "   \"UserSeq\" : 42,\n   \"UserType\" : \"corvane\",\n   \"transactionIds\" : [\n      {\n"
                  "         \"transactionId\" : \"" +
                      transactionId + "\"\n      }\n   ]\n}\n",
                  billingServer.BodiesOf(BillingServer::kConsume).back());
        // A consumed purchase leaves the file, so the next round starts without a kept one that
        // would be handled ahead of the new product.
        EXPECT_EQ(0u, PendingCount());
    }
}

TEST_F(BillingFlow, AVerificationOfAnEarlierVerifiedTransactionIsAccepted)
{
    // Result 2 under resCode 0, with the id just registered, is enough for success on verify. On
    // consume, result 2 fails a new purchase, as a case of the next test shows.
    billingServer.QueueReply(
        BillingServer::kVerify,
        "{\"QuorrinBillingData\":{\"resCode\":0,\"results\":[{\"result\":2,\"transactionId\":\"TX1\"}]},"
        "\"GameData\":{\"blue\":1}}");
    ASSERT_TRUE(Buy("blue_500"));
    EXPECT_EQ("success", bridge.events.back());
}

// Every refusal or broken step ends in one failure; no step reports success.
TEST_F(BillingFlow, FailedStepsEndInOnPurchaseFail)
{
    struct Case {
        const char* name;
        std::function<void(BillingServer&)> script;
        // 0 when the flow stopped at register, before any payment, and 1 once the store was paid.
        size_t keptAfter;
        // A reply that cannot be read is logged once.
        const char* logged = nullptr;
    };
    const std::vector<Case> cases = {
        {"register refused", [](BillingServer& s) { s.QueueReply(BillingServer::kRegister, "{\"resCode\":3}"); }, 0},
        {"register without resCode",
         [](BillingServer& s) { s.QueueReply(BillingServer::kRegister, "{\"transactionId\":\"TX9\"}"); }, 0},
        {"register transfer dropped", [](BillingServer& s) { s.QueueDrop(BillingServer::kRegister); }, 0},
        {"register reply not Base64",
         [](BillingServer& s) { s.QueuePlainBody(BillingServer::kRegister, "<html>503</html>"); }, 0, "cannot be read"},
        {"verify refused",
         [](BillingServer& s) {
             s.QueueReply(BillingServer::kVerify,
                          "{\"QuorrinBillingData\":{\"resCode\":1,\"results\":[]},\"GameData\":{}}");
         },
         1},
        {"verify without game data",
         [](BillingServer& s) {
             // The code, the result and the id are all right here, so the absent GameData alone
             // makes the step fail.
             s.QueueReply(
                 BillingServer::kVerify,
                 "{\"QuorrinBillingData\":{\"resCode\":0,\"results\":[{\"result\":0,\"transactionId\":\"TX1\"}]}}");
         },
         1},
        {"verify of another transaction",
         [](BillingServer& s) {
             // The result is 0, but the id is TX8 while this purchase was registered as TX1. A
             // kept purchase passes with such a mismatch; a new one does not.
             s.QueueReply(BillingServer::kVerify, "{\"QuorrinBillingData\":{\"resCode\":0,\"results\":[{\"result\":0,"
                                                  "\"transactionId\":\"TX8\"}]},\"GameData\":{}}");
         },
         1},
        {"verify transfer dropped", [](BillingServer& s) { s.QueueDrop(BillingServer::kVerify); }, 1},
        {"verify enciphered with another key",
         [](BillingServer& s) {
             // This is valid Base64, but the flow's own key does not turn it back into JSON, so it
             // is logged like the reply that is not Base64.
             s.QueuePlainBody(BillingServer::kVerify, testsupport::FakeCipher::Encipher(
                                                          "{\"QuorrinBillingData\":{\"resCode\":0}}", "other key"));
         },
         1, "cannot be read"},
        {"consume result 2",
         [](BillingServer& s) {
             s.QueueReply(BillingServer::kConsume,
                          "{\"resCode\":0,\"results\":[{\"result\":2,\"transactionId\":\"TX1\"}]}");
         },
         1},
        {"consume refused", [](BillingServer& s) { s.QueueReply(BillingServer::kConsume, "{\"resCode\":5}"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a server of its own, a case gets TX1 for its first registration, the id its
        // scripted replies name.
        FakeServer caseServer;
        BillingServer caseBilling(caseServer);
        c.script(caseBilling);
        // The bridge and the log capture are declared outside the block, so they outlive the flow
        // and can still be read after it is destroyed.
        BridgeLog caseBridge;
        testsupport::LogCapture capture;
        {
            VtCorvaneBillingIOS caseFlow(&caseBridge);
            const std::string base = caseServer.GameBase();
            caseFlow.Initialize(42, "kakao42", "GAME01", "corvane", "1001", base + BillingServer::kRegister + ".php",
                                base + BillingServer::kVerify + ".php", base + BillingServer::kConsume + ".php",
                                FakeServer::kDefaultKey);
            caseFlow.PurchaseRequest("blue_500", "");
            ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return caseBridge.Ended(); }, [] {}));
            // The condition is never true, so this pumps until the 0.2 limit. A second fail or a
            // late success would arrive here and break the counts below.
            testsupport::ReplyPump::Until([] { return false; }, [] {}, 0.2);
        }
        EXPECT_EQ(1, std::count(caseBridge.events.begin(), caseBridge.events.end(), std::string("fail")));
        EXPECT_EQ(0, std::count(caseBridge.events.begin(), caseBridge.events.end(), std::string("success")));
        EXPECT_EQ(c.keptAfter, PendingCount()) << "a paid purchase stays until the server consumed it";
        if (c.logged) {
            EXPECT_EQ(1u, capture.Count(c.logged));
        }
        // Empties the list: a purchase kept by this case would be taken up first by the next one
        // and meet the reply scripted for the new purchase.
        DataSaver::saveFile(Json::Value(Json::arrayValue));
    }
}

// A store that cannot start tells the bridge at once; one that starts tells nothing.
TEST_F(BillingFlow, OnlyAStoreThatCannotStartFailsAtInitialisation)
{
    const struct {
        const char* storeMode;
        std::vector<std::string> events;
    } cases[] = {{"sandbox", {}}, {"off", {"fail"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storeMode);
        port::Settings::Set("store_mode", c.storeMode);
        BridgeLog startBridge;
        VtCorvaneBillingIOS starting(&startBridge);
        InitializeBilling(starting);
        EXPECT_EQ(c.events, startBridge.events);
    }
    // Starting the store sends nothing to the game server, whether the start works or not.
    EXPECT_TRUE(billingServer.Calls().empty());
}

TEST_F(BillingFlow, WithoutAnAddressNothingIsSent)
{
    // The sandbox store starts without an event, so the single fail comes from the purchase
    // request. Verify and consume do have addresses, and the empty call list shows that neither is
    // reached.
    BridgeLog noAddressBridge;
    VtCorvaneBillingIOS noAddress(&noAddressBridge);
    InitializeBilling(noAddress, "");
    noAddress.PurchaseRequest("blue_500", "");
    ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return noAddressBridge.Ended(); }, [] {}));
    EXPECT_EQ(std::vector<std::string>{"fail"}, noAddressBridge.events);
    EXPECT_TRUE(billingServer.Calls().empty());
}

// A kept purchase is completed first, with a large receipt, whatever product was asked for.
// (The loopback server's HTTP library takes form bodies up to 8 KB; this one passes 7,000.)
TEST_F(BillingFlow, AKeptPurchaseWithALargeReceiptGoesThroughBeforeANewOne)
{
    // 12 + 3500 + 6 = 3518 bytes, which Base64 turns into 4692 characters. Enciphering the body
    // writes Base64 again, so the receipt alone takes about 6256; the other fields and the form
    // coding bring the request past 7000.
    const std::string receipt = "{\"receipt\":\"" + std::string(3500, 'r') + "+/=&\"}";
    KeepPurchase("TX70", "leaf_100", receipt);
    ASSERT_TRUE(Buy("blue_500"));
    // With fewer than two events the unsigned index wraps round, and at() throws instead of
    // reading outside the vector.
    EXPECT_EQ("product leaf_100", bridge.events.at(bridge.events.size() - 2));
    EXPECT_EQ("success", bridge.events.back());
    EXPECT_TRUE(billingServer.BodiesOf(BillingServer::kRegister).empty()) << "the asked product is not bought";
    std::string sent;
    ASSERT_TRUE(testsupport::FakeCipher::Base64Decode(
        Parse(billingServer.BodiesOf(BillingServer::kVerify).at(0))["Purchases"][0]["receiptData"].asString(), &sent));
    EXPECT_EQ(receipt, sent);
    EXPECT_EQ(0u, PendingCount());
    size_t largestBody = 0;
    for (const testsupport::FakeRequestRecord& request : server.Requests())
        largestBody = std::max(largestBody, request.body.size());
    EXPECT_GT(largestBody, 7000u);
}

// For a kept purchase a mismatching verification still consumes it, and a consume the
// server made before (its reply lost) counts; a refusal through resCode keeps it, and the
// new purchase goes through.
TEST_F(BillingFlow, AKeptPurchaseIsConsumedDespiteAMismatchOrAnEarlierConsume)
{
    struct Case {
        const char* name;
        const char* verify;
        const char* consume;
        const char* outcome;
        size_t keptAfter;
    };
    // A null reply leaves the server's usual answer in place. In the last case the final success
    // belongs to blue_500, and the one entry still kept is the refused TX70.
    const Case cases[] = {
        {"mismatching verify",
         "{\"QuorrinBillingData\":{\"resCode\":0,\"results\":[{\"result\":1,\"transactionId\":\"other\"}]},"
         "\"GameData\":{}}",
         nullptr, "success", 0},
        {"consumed before", nullptr, "{\"resCode\":0,\"results\":[{\"result\":2,\"transactionId\":\"TX70\"}]}",
         "success", 0},
        {"verify refused", "{\"QuorrinBillingData\":{\"resCode\":9,\"results\":[]},\"GameData\":{}}", nullptr,
         "success", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepPurchase("TX70", "leaf_100", "r");
        if (c.verify)
            billingServer.QueueReply(BillingServer::kVerify, c.verify);
        if (c.consume)
            billingServer.QueueReply(BillingServer::kConsume, c.consume);
        ASSERT_TRUE(Buy("blue_500"));
        EXPECT_EQ(c.outcome, bridge.events.back());
        EXPECT_EQ(c.keptAfter, PendingCount());
    }
}

// A purchase an older file kept without a transaction id is registered first and verified
// with the id the server gave, never an empty one, so a strict server credits it.
TEST_F(BillingFlow, AKeptPurchaseWithoutAnIdIsRegisteredThenVerifiedWithThatId)
{
    billingServer.SetStrict(true);
    KeepPurchase("", "leaf_100", "r");
    ASSERT_TRUE(Buy("blue_500"));
    EXPECT_EQ("product leaf_100", bridge.events.at(bridge.events.size() - 2));
    EXPECT_EQ("success", bridge.events.back());
    const std::vector<std::string> registered = billingServer.BodiesOf(BillingServer::kRegister);
    // The one registration is for the kept leaf_100, so the asked blue_500 is not bought in this
    // request.
    ASSERT_EQ(1u, registered.size());
    EXPECT_EQ("leaf_100", Parse(registered[0])["ItemId"].asString());
    const std::vector<std::string> verified = billingServer.BodiesOf(BillingServer::kVerify);
    ASSERT_EQ(1u, verified.size());
    EXPECT_EQ("TX1", Parse(verified[0])["Purchases"][0]["transactionId"].asString()) << "the registered id";
    ASSERT_EQ(1u, billingServer.Credits().size());
    // KeepPurchase built this market id from the empty transaction id, and it reaches the server
    // unchanged.
    EXPECT_EQ("M-", billingServer.Credits()[0].marketTransactionId);
    EXPECT_EQ(0u, PendingCount());
}

// A kept purchase the server refuses stays kept without blocking: the new purchase goes
// through, and the next request tries the kept one again.
TEST_F(BillingFlow, AKeptPurchaseTheServerRefusesNeverBlocksANewOne)
{
    billingServer.SetStrict(true);
    KeepPurchase("TX-unknown", "leaf_100", "r");
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        ASSERT_TRUE(Buy("blue_500"));
        EXPECT_EQ("product blue_500", bridge.events.at(bridge.events.size() - 2));
        EXPECT_EQ("success", bridge.events.back());
        EXPECT_EQ(1u, PendingCount()) << "the refused purchase stays";
        size_t triedKept = 0;
        for (const std::string& body : billingServer.BodiesOf(BillingServer::kVerify))
            triedKept += Parse(body)["Purchases"][0]["transactionId"].asString() == "TX-unknown";
        // The server's list holds the bodies of both requests, so the count is 1 after the first
        // and 2 after the second: one try per request.
        EXPECT_EQ(static_cast<size_t>(request), triedKept);
    }
    // One credit for each new blue_500; the refused purchase adds none.
    EXPECT_EQ(2u, billingServer.Credits().size());
}

} // namespace
