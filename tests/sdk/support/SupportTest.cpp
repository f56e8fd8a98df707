/*
 * Sets up a customer-support test and gives it the means to drive the module and see what came of
 * it. SetUp fixes the screen, device settings, configuration list and fake publisher before a test
 * makes its first call. Results arrive through the callback from Completion, which appends them to
 * m_outcomes; AwaitOutcomes and RunReview pump the main loop until that list grows or a dialog
 * shows. Url gives the same addresses to the publisher's answer and, through Urls, to a test's
 * expectations.
 */
#include "tests/sdk/support/SupportTest.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVCustomerSupport.h"
#include "sdk/support/CVReviewView.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SampleSupportResources.h"
#include "tests/support/sdk/SdkFixtures.h"

namespace supporttest {

namespace vectors = testsupport::publisher_vectors;
using testsupport::FakePublisher;
using testsupport::FakeSupportService;
using testsupport::SdkFixtures;

void SupportTest::SetUp()
{
    port::Screen::Set(480, 320, 1);
    port::Settings::Set("sdk_web_domain", "publisher.test");
    port::Settings::Set("device_model", "iPhone5,2");
    port::Settings::Set("system_version", "7.0.4");
    port::Settings::Set("locale", "ko_KR");
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    std::string error;
    // A fatal assertion returns from SetUp here, so the publisher and root controller below stay
    // unset, and GoogleTest skips the test body.
    ASSERT_TRUE(testsupport::SampleSupportResources::Write(port::Paths::Bundle(), &error)) << error;
    WriteConfiguration(std::string("corvanes"));
    m_publisher.SetCommonCs(SdkFixtures::kChannel,
                            SdkFixtures::CommonCsList({{"game_log_url", FakePublisher::GameLogUrl()},
                                                       {"review_info_url", Url("review_info_url")},
                                                       {"review_url", Url("review_url")},
                                                       {"consult_url", Url("consult_url")},
                                                       {"consult_home_url", Url("consult_home_url")}}));
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    // Prompts reads the root view's subviews through m_root, so the window and the fixture must
    // share this one controller.
    m_root = std::make_shared<port::ui::ViewController>();
    port::ui::Window::SetRootViewController(m_root);
}

void SupportTest::TearDown()
{
    // The configuration is a shared object that outlives the fixture, so the logging switched on
    // in SetUp would otherwise carry over to the next test in the process.
    CVConfiguration::sharedConfiguration()->setUseLog(false);
}

void SupportTest::WriteConfiguration(const std::optional<std::string>& auth, bool withGameCode)
{
    Json::Value list =
        SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath), auth, true);
    // Removes the member rather than emptying it, so the list has no game code at all.
    if (!withGameCode)
        list.removeMember("gamecode");
    SdkFixtures::WriteConfigurationList(kConfiguration, list);
}

std::string SupportTest::Url(const char* key)
{
    // A std::string makes the comparisons below go by text; comparing the char pointers would
    // compare addresses.
    const std::string name = key;
    if (name == "game_log_url")
        return FakePublisher::GameLogUrl();
    if (name == "review_info_url")
        return FakePublisher::HttpUrl(FakeSupportService::kGoodReviewBase);
    if (name == "review_url")
        return FakePublisher::HttpUrl(FakeSupportService::kReviewPageBase);
    if (name == "consult_url")
        return FakePublisher::HttpUrl(FakeSupportService::kConsultPath);
    return FakePublisher::HttpUrl(FakeSupportService::kConsultHomePath);
}

Json::Value SupportTest::Urls()
{
    Json::Value urls(Json::objectValue);
    for (const char* key : {"game_log_url", "review_info_url", "review_url", "consult_url", "consult_home_url"})
        urls[key] = Url(key);
    return urls;
}

Json::Value SupportTest::Params(bool kakao)
{
    Json::Value params(Json::objectValue);
    params["pinId"] = kPinId;
    if (kakao) {
        params["accessToken"] = "kakao-token";
        params["client_id"] = "kakao-client";
        params["sdkver"] = "1.2.0";
    }
    return params;
}

std::function<void(const CVResult&)> SupportTest::Completion()
{
    // The callback holds a plain pointer to the fixture, so it must not run after the test object
    // is gone. A result without a domain is recorded as "(none)", which keeps it apart from an
    // empty domain.
    return [this](const CVResult& result) {
        m_outcomes.push_back(Outcome{result.domain().value_or("(none)"), result.response(), result.message()});
    };
}

bool SupportTest::AwaitOutcomes(size_t count)
{
    // Counts results since the test began, not since this call: after one result has come, a wait
    // for the second needs a count of 2, as 1 is met already.
    return Pump([this, count] { return m_outcomes.size() >= count; });
}

bool SupportTest::Pump(const std::function<bool()>& done)
{
    return testsupport::WebScript::Pump(done);
}

void SupportTest::Turns(int count)
{
    for (int i = 0; i < count; ++i) {
        port::MainThreadQueue::RunPending();
        port::ui::Window::EndTurn();
    }
}

std::vector<std::shared_ptr<CVReviewView>> SupportTest::Prompts() const
{
    std::vector<std::shared_ptr<CVReviewView>> prompts;
    // Looks at direct subviews of the root view and keeps their order; the cast drops views of
    // other types.
    for (const std::shared_ptr<port::ui::View>& view : m_root->RootView()->Subviews())
        if (auto prompt = std::dynamic_pointer_cast<CVReviewView>(view))
            prompts.push_back(prompt);
    return prompts;
}

std::shared_ptr<CVReviewView> SupportTest::RunReview()
{
    // Taken before the call, so results from earlier in the test do not end the wait, while one
    // reported during the call itself does.
    const size_t before = m_outcomes.size();
    CVCustomerSupport::showReview_params_completion(kConfiguration, Params(), Completion());
    std::shared_ptr<CVReviewView> shown;
    Pump([&] {
        // A prompt counts as shown once it has its later button, not when the view is merely
        // added. With several such prompts the last in the list is kept. If a result comes with no
        // such prompt, or the wait runs out, the return is null.
        for (const std::shared_ptr<CVReviewView>& prompt : Prompts())
            if (prompt->button(CVReviewView::kLaterButton))
                shown = prompt;
        return shown || m_outcomes.size() > before;
    });
    return shown;
}

bool SupportTest::PumpUntilLoaded(port::ui::WebView& webView)
{
    // Asks for a page as well as an idle view, so a view that has not started loading does not
    // pass as loaded.
    return Pump([&webView] { return webView.Navigation().Page() && !webView.IsLoading(); });
}

std::string SupportTest::Deciphered(const std::string& hex)
{
    // A failed decipher becomes a fixed text, so a comparison in a test fails with something
    // readable.
    return testsupport::PublisherCipher::DecipherHex(hex, vectors::kKeyHex, vectors::kIvHex)
        .value_or("(does not decipher)");
}

std::vector<testsupport::PublisherLogRecord> SupportTest::Logs(int detailId, size_t expected) const
{
    return testsupport::PublisherLogRecords::WithDetail(m_publisher, detailId, expected);
}

} // namespace supporttest
