/*
 * Prepares the fake publisher, the bundle and the device so that the notice module can go from its
 * configuration list to overlays on the screen, and reads back what came of it. SetUp builds on
 * the overlay fixture's; a test then changes single replies before it opens anything. Results are
 * read from three places: the subviews of the root view, the codes the handler recorded and the
 * account reports the publisher received.
 */
#include "tests/sdk/notices/PopupModuleTest.h"

#include "port/core/Settings.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/notices/CVModalView.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

namespace noticetest {

namespace vectors = testsupport::publisher_vectors;
using testsupport::FakePublisher;
using testsupport::SdkFixtures;

void PopupModuleTest::SetUp()
{
    OverlayTest::SetUp();
    port::Settings::Set("device_model", "iPhone5,2");
    port::Settings::Set("system_version", "7.0.4");
    SdkFixtures::WriteConfigurationList(
        kConfiguration, SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath),
                                                       std::string("corvanes"), true));
    m_publisher.SetCommonCs(SdkFixtures::kChannel, FakePublisher::NoticeCommonCs());
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    // The page name is the game code followed by "/list", here "GFK01/list".
    m_publisher.Popups().SetNoticePage(std::string(kGameCode) + "/list", "<p>notices</p>");
}

Json::Value PopupModuleTest::Parameters(int channel, int locType)
{
    Json::Value parameters(Json::objectValue);
    parameters["channel"] = channel;
    parameters["clientId"] = kUserKey;
    // A negative value leaves the key out altogether, so tests can tell a missing "locType" from
    // one of 0.
    if (locType >= 0)
        parameters["locType"] = locType;
    return parameters;
}

Json::Value PopupModuleTest::KakaoParameters(const Json::Value& extraData, int locType)
{
    Json::Value parameters = Parameters(1, locType);
    parameters["extraData"] = extraData;
    return parameters;
}

Json::Value PopupModuleTest::ExtraData()
{
    Json::Value extraData(Json::objectValue);
    extraData["appId"] = "kakao-app";
    extraData["sdkVersion"] = "1.0.0";
    extraData["accessToken"] = "kakao-token";
    return extraData;
}

void PopupModuleTest::RemoveCommonCsKey(const std::string& key)
{
    // Starts from the full default list on each call, so removals do not add up: after removing
    // one key and then another, only the second is missing. A key that is not in the list changes
    // nothing.
    Json::Value list(Json::arrayValue);
    for (const Json::Value& entry : FakePublisher::NoticeCommonCs())
        if (entry["key"].asString() != key)
            list.append(entry);
    m_publisher.SetCommonCs(SdkFixtures::kChannel, list);
}

void PopupModuleTest::FailRemoteConfiguration()
{
    testsupport::FakeReplyOptions unavailable;
    unavailable.status = 503;
    m_publisher.QueueConfigurationReply(SdkFixtures::kChannel, "<html>unavailable</html>", unavailable);
}

std::vector<std::shared_ptr<::CVModalView>> PopupModuleTest::Boards() const
{
    std::vector<std::shared_ptr<::CVModalView>> boards;
    // Only direct subviews of the root view are looked at; the cast gives null for views of
    // another class, which are passed over. The result keeps the order of the subviews.
    for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
        if (auto board = std::dynamic_pointer_cast<::CVModalView>(view))
            boards.push_back(board);
    return boards;
}

std::vector<std::shared_ptr<::CVPopupView>> PopupModuleTest::PopupViews() const
{
    std::vector<std::shared_ptr<::CVPopupView>> popups;
    for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
        if (auto popup = std::dynamic_pointer_cast<::CVPopupView>(view))
            popups.push_back(popup);
    return popups;
}

bool PopupModuleTest::AwaitCodes(size_t count)
{
    // Returns as soon as enough codes are there, so it does not show that no more will follow.
    // Tests that need the exact number run further turns and compare the whole list.
    return Pump([this, count] { return Codes().size() >= count; });
}

std::string PopupModuleTest::ReportValue(const char* key) const
{
    const std::vector<testsupport::FakeAccountReport> reports = m_publisher.AccountReports().Reports();
    // The last report can only be taken from a list that is not empty. The texts in brackets keep
    // a missing report and an undecipherable value apart from a value that is really empty.
    if (reports.empty())
        return "(no report)";
    // Uses the same key and vector that SetUp gave the publisher; changing one side alone makes
    // the values undecipherable.
    return testsupport::PublisherCipher::DecipherHex(reports.back().inner[key].asString(), vectors::kKeyHex,
                                                     vectors::kIvHex)
        .value_or("(does not decipher)");
}

} // namespace noticetest
