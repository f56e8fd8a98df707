/*
 * Opens the support screens: the consultation page, the review prompt and the review page. Each
 * flow fetches the common customer-support values first, and the later steps run in nested
 * callbacks, so the captures are copies that outlive the call. The player's parameters are checked
 * before a screen is shown, and a failed fetch or check reports kFailure with a text and ends the
 * chain. Pages are presented in a navigation controller, while the prompt is laid over the current
 * screen.
 */
#include "sdk/support/CVCustomerServiceManager.h"

#include "port/plist/UserDefaults.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/OptionalText.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVConsultViewController.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVCustomerSupportCheckInfo.h"
#include "sdk/support/CVCustomerSupportLog.h"
#include "sdk/support/CVGoodReviewViewController.h"
#include "sdk/support/CVReviewView.h"

#include <utility>

namespace {

using Data = CVCustomerServiceDataController;
using Text = std::optional<std::string>;

constexpr int kFailure = CVResult::kRequestFailed;
constexpr const char* kNoConsultUrl = "Not contains consult_url";
constexpr const char* kNoReviewUrl = "Not contains review_info_url or review_url";

void PresentInNavigation(const std::shared_ptr<port::ui::ViewController>& page,
                         port::ui::ViewController::Completion presented)
{
    port::ui::ViewController* top = Data::topMostController();
    // With no screen on top the page is dropped and the presented callback does not run.
    if (!top)
        return;
    top->Present(std::make_shared<port::ui::NavigationController>(page), true, std::move(presented));
}

} // namespace

CVCustomerServiceManager& CVCustomerServiceManager::sharedInstance()
{
    // Allocated once and not deleted, so callbacks that captured this can still use the manager,
    // even during shutdown.
    static CVCustomerServiceManager* instance = new CVCustomerServiceManager();
    return *instance;
}

void CVCustomerServiceManager::Report(const Completion& completion, int response, const Text& message)
{
    if (completion)
        completion(*CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), response, message));
}

void CVCustomerServiceManager::showConsult_params_completion(const std::string& fileName, const Json::Value& params,
                                                             Completion completion)
{
    DIV2Controller::getCommonCs_completion(
        fileName, [fileName, params, completion](bool success, const Json::Value& commonCs) {
            if (!success) {
                Report(completion, kFailure, std::string(kNoConsultUrl));
                return;
            }
            // Same fallback as CVConsultViewController::setParams, so the account report and the
            // page name the same player; change both together. Without either id the page does not
            // open.
            Text playerKey = Data::param(params, "consultUserPinId");
            if (!IsFilled(playerKey))
                playerKey = Data::param(params, "pinId");
            if (!IsFilled(playerKey)) {
                Report(completion, kFailure, std::string("pinId is nil"));
                return;
            }
            // The player key goes in as the kakaoId argument whatever the channel, with an empty
            // text before it.
            CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(std::string(), playerKey,
                                                                         Data::getDIV2GameCode(fileName));
            // Data::logUserKey would read only "pinId" for Kakao; here the key may have come from
            // consultUserPinId, so the choice is made on playerKey instead.
            const Text logKey =
                Data::getDIV2channelCode(fileName) == Data::kChannelKakao ? playerKey : Data::getChannelUserId();
            CVCustomerSupportLog::showConsultView_url_userKey(fileName, CVJson::MemberText(commonCs, "game_log_url"),
                                                              logKey);
            // Success is reported once the page is presented, not when the player closes it.
            PresentInNavigation(CVConsultViewController::initWithDictionary_params_fileName(commonCs, params, fileName),
                                [completion] { Report(completion, CVResult::kSuccess, std::string("Success")); });
        });
}

void CVCustomerServiceManager::showReview_params_completion(const std::string& fileName, const Json::Value& params,
                                                            Completion completion)
{
    showRewardReview_params_completion(fileName, params, std::move(completion));
}

void CVCustomerServiceManager::showRewardReview_params_completion(const std::string& fileName,
                                                                  const Json::Value& params, Completion completion)
{
    // Tested before the fetches, so once the flag is set no request is made and the caller gets
    // the failure at once.
    if (port::UserDefaults::Flag(CVReviewView::kWannaStopKey)) {
        Report(completion, kFailure, std::string("Do not show review"));
        return;
    }
    DIV2Controller::getCommonCs_completion(
        fileName, [this, fileName, params, completion](bool success, const Json::Value& commonCs) {
            if (!success) {
                Report(completion, kFailure, std::string(kNoReviewUrl));
                return;
            }
            // The key and vector are fetched only after the common values have arrived, and the
            // prompt takes both results. A failure of either fetch gives the same text, so the
            // message does not tell which one failed.
            DIV2Controller::getSecurity_completion(fileName, [this, fileName, params, completion,
                                                              commonCs](bool secured, const Text& key, const Text& iv) {
                if (!secured) {
                    Report(completion, kFailure, std::string(kNoReviewUrl));
                    return;
                }
                // The reward request puts accessToken, client_id and sdkver into signExtraData for
                // Kakao; the check type chosen here covers those three.
                checkParams_params_type_completion(
                    fileName, params, kCheckWithKakaoToken,
                    [fileName, params, completion, commonCs, key, iv](bool passed, const std::string& message) {
                        if (!passed) {
                            Report(completion, kFailure, message);
                            return;
                        }
                        const Text gameCode = Data::getDIV2GameCode(fileName);
                        CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(
                            std::string(), Data::param(params, "pinId"), gameCode);
                        const port::ui::Size screen = port::ui::Application::MainScreenBounds();
                        std::shared_ptr<CVReviewView> prompt =
                            CVReviewView::initWithFrame_urls_params_fileName_security_initVector(
                                port::ui::Rect::Make(0, 0, screen.width, screen.height), commonCs, params, fileName,
                                key, iv);
                        prompt->setGameCode(gameCode);
                        // From here the completion belongs to the prompt; this method itself
                        // reports only the failures before it.
                        prompt->setReviewBlock(completion);
                        // The prompt is added as a subview rather than presented, which is why it
                        // was given the full screen's frame above.
                        if (port::ui::ViewController* top = Data::topMostController())
                            top->RootView()->AddSubview(prompt);
                    });
            });
        });
}

void CVCustomerServiceManager::showCorvaneReview_params_completion(const std::string& fileName,
                                                                   const Json::Value& params, Completion completion)
{
    DIV2Controller::getCommonCs_completion(fileName, [this, fileName, params, completion](bool success,
                                                                                          const Json::Value& commonCs) {
        if (!success) {
            Report(completion, kFailure, std::string("DIV2 Fail"));
            return;
        }
        // This page gets no key or vector, so there is no security fetch here and Kakao's token
        // parameters are not asked for.
        checkParams_params_type_completion(
            fileName, params, kCheckWithoutKakaoToken,
            [fileName, params, completion, commonCs](bool passed, const std::string& message) {
                if (!passed) {
                    Report(completion, kFailure, message);
                    return;
                }
                // The nullptr means no callback follows the presentation, so a shown page is not
                // reported, unlike the consultation.
                PresentInNavigation(CVGoodReviewViewController::initWithDictionary_params_fileName_security_initVector(
                                        commonCs, params, fileName, std::nullopt, std::nullopt),
                                    nullptr);
            });
    });
}

// Finishes before it returns and calls completion once, with the first test that fails: channel,
// token parameters, game code, then pinId. For a Kakao list with accessToken and client_id but
// neither sdkver nor pinId, the message is "sdkver nil".
void CVCustomerServiceManager::checkParams_params_type_completion(const std::string& fileName,
                                                                  const Json::Value& params, int type,
                                                                  const CheckCompletion& completion)
{
    // Capturing the reference works because fail is used only inside this call.
    auto fail = [&completion](const char* message) {
        if (completion)
            completion(false, message);
    };
    const int channel = Data::getDIV2channelCode(fileName);
    // A missing list, a missing "auth" and an unlisted name all arrive here as -1 and share this
    // message.
    if (channel == Data::kChannelUnknown)
        return fail("authType nil");
    if (type == kCheckWithKakaoToken && channel == Data::kChannelKakao) {
        const std::pair<const char*, const char*> required[] = {
            {"accessToken", "accessToken nil"}, {"client_id", "client_id nil"}, {"sdkver", "sdkver nil"}};
        for (const auto& [key, message] : required) {
            if (!IsFilled(Data::param(params, key)))
                return fail(message);
        }
    }
    if (!IsFilled(Data::getDIV2GameCode(fileName)))
        return fail("gameCode nil");
    if (!IsFilled(Data::param(params, "pinId")))
        return fail("pinId nil");
    if (completion)
        completion(true, "SUCCESS");
}
