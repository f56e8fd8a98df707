#pragma once
// Runs the request chain of each customer-support screen and decides what is shown: the
// consultation page (remote configuration, player key, account report, game log, then the
// page presented), the store-review prompt (remote configuration, security values,
// parameter check, account report, then the prompt over the top-most screen) and the
// opinion page without prompt. Holds no state; each flow keeps its inputs in its
// completions. Main thread.

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>

class CVResult;

class CVCustomerServiceManager {
  public:
    using Completion = std::function<void(const CVResult& result)>;
    using CheckCompletion = std::function<void(bool passed, const std::string& message)>;

    enum CheckType { kCheckWithKakaoToken = 0, kCheckWithoutKakaoToken = 1 };

    static CVCustomerServiceManager& sharedInstance();

    void showConsult_params_completion(const std::string& fileName, const Json::Value& params, Completion completion);
    void showReview_params_completion(const std::string& fileName, const Json::Value& params, Completion completion);
    void showRewardReview_params_completion(const std::string& fileName, const Json::Value& params,
                                            Completion completion);
    // The opinion page, without prompt, reward or result.
    void showCorvaneReview_params_completion(const std::string& fileName, const Json::Value& params,
                                             Completion completion);
    // The first failing check's message: "authType nil", then (type 0, Kakao)
    // "accessToken nil", "client_id nil", "sdkver nil", then "gameCode nil", "pinId nil";
    // else "SUCCESS".
    void checkParams_params_type_completion(const std::string& fileName, const Json::Value& params, int type,
                                            const CheckCompletion& completion);

    // Calls the completion, when there is one, with the module's result.
    static void Report(const Completion& completion, int response, const std::optional<std::string>& message);

  private:
    CVCustomerServiceManager() = default;
};
