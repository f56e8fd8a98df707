#pragma once
// The customer-support tests' fixture: a fresh home, the fake publisher with the module's
// remote configuration (good-review service, good-review page, consultation and home
// pages, game log), the security key and vector, the account report's services, the
// configuration list "corvanes_configuration" (auth "corvanes" unless a test writes
// another), the sample "CVCustomerSupportResources.bundle", a 320 x 480 screen in
// landscape with the game's root controller, a known device, debug lines captured and the
// module's results recorded.

#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVResult;
class CVReviewView;

namespace port {
namespace ui {
class ViewController;
class WebView;
} // namespace ui
} // namespace port

namespace supporttest {

// One result the module reported.
struct Outcome {
    std::string domain;
    int code = 0;
    std::optional<std::string> message;
};

class SupportTest : public testsupport::TempHomeTest {
  public:
    static constexpr const char* kConfiguration = "corvanes_configuration";
    static constexpr const char* kGameCode = "GFK01";
    static constexpr const char* kPinId = "P100";
    static constexpr int kFailure = 65538;
    // Game-log detail ids.
    static constexpr int kReviewShown = 19;
    static constexpr int kReviewClick = 20;
    static constexpr int kRewardGiven = 22;
    static constexpr int kRewardRefused = 23;
    static constexpr int kConsultShown = 24;

  protected:
    void SetUp() override;
    void TearDown() override;

    // The configuration list with the auth (none when absent) and, unless withGameCode is
    // false, the game code.
    static void WriteConfiguration(const std::optional<std::string>& auth, bool withGameCode = true);
    // The remote configuration as {key: value}.
    static Json::Value Urls();
    static std::string Url(const char* key);
    // {"pinId": kPinId}, and the Kakao members when `kakao`.
    static Json::Value Params(bool kakao = false);

    std::function<void(const CVResult&)> Completion();
    const std::vector<Outcome>& Outcomes() const { return m_outcomes; }
    // Main-loop turns until `count` results came (5 s at most).
    bool AwaitOutcomes(size_t count = 1);
    static bool Pump(const std::function<bool()>& done);
    static void Turns(int count = 3);

    // The prompts over the root view, oldest first.
    std::vector<std::shared_ptr<CVReviewView>> Prompts() const;
    // Runs the review flow until it reports or shows its dialog; the prompt when shown.
    std::shared_ptr<CVReviewView> RunReview();
    static bool PumpUntilLoaded(port::ui::WebView& webView);
    // Deciphers upper-case hex under the test key and vector.
    static std::string Deciphered(const std::string& hex);
    // The game-log records with the detail id, once `expected` of them arrived.
    std::vector<testsupport::PublisherLogRecord> Logs(int detailId, size_t expected = 0) const;

    testsupport::ScreenScript m_screen;
    testsupport::WebScript m_web;
    testsupport::LogCapture m_log;
    testsupport::FakePublisher m_publisher;
    std::shared_ptr<port::ui::ViewController> m_root;

  private:
    std::vector<Outcome> m_outcomes;
};

} // namespace supporttest
