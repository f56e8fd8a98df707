/*
 * Checks CVManager's view-opening calls from the caller's side: which codes reach the handler,
 * which identity data goes out and whether a board appears over the root view. The fixture's tests
 * open a view and turn the main loop until a code or a board arrives, then often run on for a
 * moment to catch surplus codes. CVManager is one shared instance, while the publisher and the
 * recorded codes belong to the fixture. Two plain tests at the end cover the navigation images and
 * the Base64 decoder.
 */
#include "port/clients/KakaoClient.h"
#include "port/net/CookieStore.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/notices/PopupModuleTest.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using noticetest::PopupModuleTest;
using testsupport::FakePublisher;
using testsupport::SdkFixtures;
using Text = CVManager::Text;

// Drives the shared CVManager on top of the module fixture. UseKakao has to come before Start,
// because Start initialises the manager from the list that is in the bundle at that moment.
class ViewFacades : public PopupModuleTest {
  protected:
    static CVManager& Manager() { return CVManager::sharedInstance(); }

    // Makes the configuration the Kakao channel's.
    void UseKakao()
    {
        // Replaces the "corvanes" list from SetUp under the same name, so tests go on passing
        // kConfiguration and only the "auth" value differs.
        SdkFixtures::WriteConfigurationList(
            kConfiguration, SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath),
                                                           std::string("kakao"), true));
    }

    // Starts the dispatcher on the current configuration.
    void Start()
    {
        // The completion may come in a later main-loop turn, so the flag is awaited. A failed
        // ASSERT here returns from Start only; the calling test goes on, marked as failed.
        bool started = false;
        Manager().initialize_pushRegistrationId_completion(kConfiguration, std::nullopt,
                                                           [&started](const CVManager::ResultPtr&) { started = true; });
        ASSERT_TRUE(Pump([&started] { return started; }));
    }

    static void RunTurns(double seconds)
    {
        // The condition is never true, so the loop turns for the whole time given. Tests use this
        // to show that nothing further arrives.
        testsupport::ReplyPump::Until([] { return false; }, nullptr, seconds);
    }

    static std::map<std::string, std::string> Cookies()
    {
        // Keyed by name alone: of two cookies with the same name, the one later in the store is
        // kept.
        std::map<std::string, std::string> cookies;
        for (const port::Cookie& cookie : port::CookieStore::All())
            cookies[cookie.name] = cookie.value;
        return cookies;
    }
};

// The caller passes channel 1 with three blank identity values, while the configuration is still
// the "corvanes" one. A single code 0, one board and no debug line about missing values show that
// the caller's channel data was not used.
TEST_F(ViewFacades, TheCallersChannelAndIdentityAreReplacedBySessionValues)
{
    Json::Value parameters = KakaoParameters(Json::Value(Json::objectValue));
    for (const char* key : {"appId", "sdkVersion", "accessToken"})
        parameters["extraData"][key] = "";
    Manager().createNoticeView_parameters_popupHandler(std::string(kConfiguration), parameters, Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{0}, Codes()) << "the board opened on channel 0";
    EXPECT_EQ(0u, CountDebug("appId or sdkVersion or accessToken is nil."));
    EXPECT_EQ(1u, Boards().size());
    // Signed out: the empty user key is stored and sent as the client id.
    EXPECT_EQ(Text(""), Manager().userKey());
    // An empty text here means a report did arrive and its value deciphered to nothing; without a
    // report, ReportValue would give "(no report)".
    EXPECT_EQ("", ReportValue("c"));
}

// The events the modules give here: shown, closed or nothing to show, failed.
TEST_F(ViewFacades, ModuleEventsReachTheCallerAsShownClosedNotShown)
{
    using Open = void (CVManager::*)(const Text&, const Json::Value&, CVManager::ViewHandler);
    // The call is held as a member pointer, so one loop can drive four different functions of the
    // same signature. An empty configuration name is what makes the failure rows fail.
    struct Case {
        const char* what;
        Open open;
        const char* configuration;
        Json::Value parameters;
        std::function<void()> arrange;
        int32_t expected;
    };
    const Json::Value none(Json::objectValue);
    // Publisher changes made by a row are not put back, so a new row that needs notices or events
    // belongs before the rows that clear them. The code for an empty result depends on the view: a
    // board without notices gives 1, popups with nothing to show give 2.
    const Case cases[] = {
        {"board shown", &CVManager::createNoticeView_parameters_popupHandler, kConfiguration, Parameters(0), [] {}, 0},
        {"board without notices", &CVManager::createNoticeView_parameters_popupHandler, kConfiguration,
         Parameters(0, 1), [this] { m_publisher.Popups().SetNoticeCount(0, 0); }, 1},
        {"board failure", &CVManager::createNoticeView_parameters_popupHandler, "", Parameters(0), [] {}, 2},
        {"popups with nothing to show", &CVManager::createPopupView_parameters_popupHandler, kConfiguration,
         Parameters(0, 1), [this] { m_publisher.Popups().SetEvents({}); }, 2},
        {"coupon page failure", &CVManager::createCouponView_parameters_popupHanlder, "", none, [] {}, 2},
        {"achievement page failure", &CVManager::createAchievementView_parameters_popupHanlder, "", none, [] {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, AwaitCodes would return at once on the code left by the row before.
        m_codes.clear();
        c.arrange();
        (Manager().*c.open)(std::string(c.configuration), c.parameters, Handler());
        ASSERT_TRUE(AwaitCodes());
        // AwaitCodes stops at the first code; the extra turns give a second one time to arrive,
        // which the comparison of the whole list would then catch.
        RunTurns(0.1);
        EXPECT_EQ(std::vector<int>{c.expected}, Codes());
    }
}

// The flag 2 is passed together with a handler, yet the board opens over the parent and the
// handler hears nothing. With no code to wait for, the test waits for the board itself and then
// watches a little longer.
TEST_F(ViewFacades, AFlagOtherThanOneTakesTheParentForm)
{
    Manager().createNoticeView_parameters_parent_isCompletion_popupHandler(std::string(kConfiguration), Parameters(0),
                                                                           m_root, 2, Handler());
    ASSERT_TRUE(Pump([this] { return !Boards().empty(); }));
    RunTurns(0.2);
    EXPECT_TRUE(Codes().empty());
}

// Five views are asked for without a Kakao sign-in and four of the calls carry a handler, so
// exactly four codes of 2 are expected. The fifth call, in the parent form, must fail without
// adding a code.
TEST_F(ViewFacades, KakaoWithoutATokenOpensNothingAndTellsOnlyAHandler)
{
    UseKakao();
    Start();
    // Counted after Start, so requests made while the manager initialises are not held against the
    // calls below.
    const size_t requestsBefore = m_publisher.Requests().size();
    const std::string name = kConfiguration;
    const Json::Value none(Json::objectValue);
    Manager().createNoticeView_parameters_popupHandler(name, none, Handler());
    Manager().createPopupView_parameters_popupHandler(name, none, Handler());
    Manager().createCouponView_parameters_popupHanlder(name, none, Handler());
    Manager().createAchievementView_parameters_popupHanlder(name, none, Handler());
    Manager().createNoticeView_parameters_parent(name, none, m_root);
    // The failure must be reported in a later turn, not from inside the call, so the list is still
    // empty here.
    EXPECT_TRUE(Codes().empty()) << "answered inside the call";
    ASSERT_TRUE(AwaitCodes(4));
    RunTurns(0.3);
    EXPECT_EQ(std::vector<int>(4, 2), Codes());
    EXPECT_EQ(requestsBefore, m_publisher.Requests().size());
    EXPECT_TRUE(Boards().empty());
    for (const char* text :
         {"Error: KAKAO is not signIn.", "createPopupView failed. - Kakao is not signIn.",
          "createCouponView failed. - Kakao is not signIn.", "createAchievementView failed. - Kakao is not signIn."})
        EXPECT_LE(1u, CountDebug(text)) << text;
}

TEST_F(ViewFacades, TheKakaoSessionFillsTheNoticeBoardsChannelData)
{
    UseKakao();
    Start();
    // A Kakao session as a sign-in leaves it.
    ASSERT_TRUE(Manager().kakaoAdapter());
    Manager().kakaoAdapter()->setClientId(std::string("k-client"));
    Manager().kakaoAdapter()->setAccessToken(std::string("k-access"));
    // The parameters carry channel 0, the client id "U100" and no extra data, so "k-client" among
    // the cookies can only have come from the session.
    Manager().createNoticeView_parameters_popupHandler(std::string(kConfiguration), Parameters(0), Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{0}, Codes());
    const std::map<std::string, std::string> cookies = Cookies();
    // Looking up a missing name with at() would throw; the count check turns that case into a
    // readable mismatch.
    EXPECT_EQ("k-client", cookies.count("clientId") ? cookies.at("clientId") : "(absent)");
    EXPECT_EQ(port::KakaoClient::Version(), cookies.count("sdkVer") ? cookies.at("sdkVer") : "(absent)");
    EXPECT_EQ("003", cookies.count("channelingCode") ? cookies.at("channelingCode") : "(absent)");
    // Only the presence of the token cookie is checked, not its value.
    EXPECT_EQ(1u, cookies.count("accessToken"));
}

// Width and height from a PNG file's header; {0, 0} when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::vector<uint8_t>& file)
{
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is checked first because the reads below reach byte 23: 8 bytes of signature, 4 of
    // chunk length, 4 of chunk type, then 4 each of width and height make 24.
    if (file.size() < 24 || !std::equal(std::begin(signature), std::end(signature), file.begin()) ||
        std::string(file.begin() + 12, file.begin() + 16) != "IHDR")
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 01 40 gives 256 + 64 = 320. The casts
    // come before the shifts so that a high top byte is not shifted into the sign bit of an int.
    auto word = [&file](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    return {word(16), word(20)};
}

TEST(ViewFacadesNavigationImages, EachNameGivesAPngOfItsSize)
{
    CVManager::sharedInstance().makeImageData();
    const struct {
        const char* name;
        uint32_t width;
        uint32_t height;
    } cases[] = {
        {"CVImageNavigationBackground", 320, 44},
        {"CVImageButtonNavigationBackNormal", 41, 44},
        {"CVImageButtonNavigationBackHighlighted", 41, 44},
        {"CVImageButtonNavigationRefreshNormal", 44, 44},
        {"CVImageButtonNavigationRefreshHighlighted", 44, 44},
    };
    for (const auto& c : cases) {
        const std::optional<std::vector<uint8_t>> file = CVManager::sharedInstance().getImageData(c.name);
        // Stops the test before the dereference below when a name gives no data.
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(std::make_pair(c.width, c.height), PngSize(*file)) << c.name;
    }
    // An unknown name gives an empty list of bytes; an optional without a value would not compare
    // equal to it.
    EXPECT_EQ(std::vector<uint8_t>(), CVManager::sharedInstance().getImageData("CVImageUnknown"));
}

// Four characters carry 24 bits, or three bytes: "QUJD" stands for 16, 20, 9, 3, whose bits
// regroup to 65, 66, 67, "ABC". White space and "=" are skipped wherever they stand, so "Q=U=J=D"
// gives the same. "QUJDR" is refused because its fifth character leaves six bits, too few for a
// byte. The "-" and "_" of the URL alphabet are refused like "*".
TEST(ViewFacadesNavigationImages, Base64SkipsSpaceAndPaddingAndRefusesStrayCharacters)
{
    const std::vector<uint8_t> abc = {'A', 'B', 'C'};
    const struct {
        const char* text;
        std::optional<std::vector<uint8_t>> bytes;
    } cases[] = {
        {"QUJD", abc},
        {" Q U\nJ\tD\r", abc},
        {"QUI=", std::vector<uint8_t>{'A', 'B'}},
        {"QQ==", std::vector<uint8_t>{'A'}},
        {"Q=U=J=D", abc},
        {"", std::vector<uint8_t>()},
        {"QUJDR", std::nullopt},
        {"QU*D", std::nullopt},
        {"QU-D", std::nullopt},
        {"QU_D", std::nullopt},
    };
    // The comparison keeps refusal and emptiness apart: an empty text must give a present, empty
    // list, while std::nullopt matches only a refusal.
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, CVManager::decodeBase64(c.text)) << "'" << c.text << "'";
}

} // namespace
