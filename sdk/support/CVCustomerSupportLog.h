#pragma once
// The game-log records of customer support, log id 102: the review prompt shown (19) and
// answered (20), the good-review page shown (21), its reward given (22) or refused (23),
// and the consultation page shown (24). Each event carries the tracking id as "TID".
// Unlike the other modules' records, "I_LogDes" is the compact JSON text of the fields,
// "Now" is always the current time, "GameCode" is the "gamecode" of the named SDK
// configuration list (read for each record; empty when missing) and "DeviceLocale" is
// added. Sent through CVLog without key or vector. Class operations; main thread.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CVCustomerSupportLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr int32_t kLogId = 102;
    enum Detail : int32_t {
        kReviewShown = 19,
        kReviewButtonClicked = 20,
        kGoodReviewShown = 21,
        kRewardSucceeded = 22,
        kRewardFailed = 23,
        kConsultShown = 24,
    };

    static void showReviewView_url_userKey(const Text& fileName, const Text& url, const Text& userKey);
    // {"TID", "ClickButton"}
    static void clickReviewButton_fileName_url_userKey(int32_t button, const Text& fileName, const Text& url,
                                                       const Text& userKey);
    static void showGoodReviewViewSuccess_url_userKey(const Text& fileName, const Text& url, const Text& userKey);
    // {"TID", "RewardCode": the code as given; the empty text when null}
    static void rewardSuccess_fileName_url_userKey(const Json::Value& rewardCode, const Text& fileName, const Text& url,
                                                   const Text& userKey);
    static void rewardFail_url_userKey(const Text& fileName, const Text& url, const Text& userKey);
    static void showConsultView_url_userKey(const Text& fileName, const Text& url, const Text& userKey);

    static Json::Value makeGameLog_detailId_logDes_fileName_userKey(int32_t logId, int32_t detailId,
                                                                    const Json::Value& logDes, const Text& fileName,
                                                                    const Text& userKey);
    static void sendLog_url(const Json::Value& record, const Text& url);

  private:
    static void Send(int32_t detailId, const Json::Value& logDes, const Text& fileName, const Text& url,
                     const Text& userKey);
    // {"TID": the device's tracking id}
    static Json::Value TrackedFields();
};
