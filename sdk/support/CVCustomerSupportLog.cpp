/*
 * Builds the support events and sends them one at a time, with no state between calls. An event
 * method starts from TrackedFields, adds its own fields and calls Send, which has the record made
 * and passes it straight to sendLog_url.
 */
#include "sdk/support/CVCustomerSupportLog.h"

#include "sdk/core/log/CVGameLogRecord.h"
#include "sdk/core/log/CVLog.h"
#include "sdk/support/CVCustomerServiceDataController.h"

void CVCustomerSupportLog::showReviewView_url_userKey(const Text& fileName, const Text& url, const Text& userKey)
{
    Send(kReviewShown, TrackedFields(), fileName, url, userKey);
}

void CVCustomerSupportLog::clickReviewButton_fileName_url_userKey(int32_t button, const Text& fileName, const Text& url,
                                                                  const Text& userKey)
{
    // TrackedFields returns a new object by value, so a field added here can't reach another
    // event.
    Json::Value fields = TrackedFields();
    fields["ClickButton"] = button;
    Send(kReviewButtonClicked, fields, fileName, url, userKey);
}

void CVCustomerSupportLog::showGoodReviewViewSuccess_url_userKey(const Text& fileName, const Text& url,
                                                                 const Text& userKey)
{
    Send(kGoodReviewShown, TrackedFields(), fileName, url, userKey);
}

void CVCustomerSupportLog::rewardSuccess_fileName_url_userKey(const Json::Value& rewardCode, const Text& fileName,
                                                              const Text& url, const Text& userKey)
{
    Json::Value fields = TrackedFields();
    // The key stays in the record even without a code, and holds an empty text instead of a JSON
    // null; a code given as a number keeps its type.
    fields["RewardCode"] = rewardCode.isNull() ? Json::Value("") : rewardCode;
    Send(kRewardSucceeded, fields, fileName, url, userKey);
}

void CVCustomerSupportLog::rewardFail_url_userKey(const Text& fileName, const Text& url, const Text& userKey)
{
    Send(kRewardFailed, TrackedFields(), fileName, url, userKey);
}

void CVCustomerSupportLog::showConsultView_url_userKey(const Text& fileName, const Text& url, const Text& userKey)
{
    Send(kConsultShown, TrackedFields(), fileName, url, userKey);
}

Json::Value CVCustomerSupportLog::makeGameLog_detailId_logDes_fileName_userKey(int32_t logId, int32_t detailId,
                                                                               const Json::Value& logDes,
                                                                               const Text& fileName,
                                                                               const Text& userKey)
{
    CVGameLogRecord::Options options;
    options.keepGivenNow = false;
    // TrackedFields has already put the id into the details as "TID", so it isn't asked for again;
    // a direct caller of this method has to put it into logDes itself.
    options.addTrackingId = false;
    options.detailsAsJsonText = true;
    // An absent file name is looked up as an empty one, and a missing game code becomes an empty
    // text, so neither stops the record from being made.
    return CVGameLogRecord::make(logId, detailId, logDes,
                                 CVCustomerServiceDataController::getDIV2GameCode(fileName.value_or("")).value_or(""),
                                 userKey, options);
}

void CVCustomerSupportLog::sendLog_url(const Json::Value& record, const Text& url)
{
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(record, url, std::nullopt, std::nullopt);
}

void CVCustomerSupportLog::Send(int32_t detailId, const Json::Value& logDes, const Text& fileName, const Text& url,
                                const Text& userKey)
{
    // For example, button 1 on the review prompt arrives here as detail 20 with "TID" and
    // "ClickButton": 1, and leaves as a record with log id 102.
    sendLog_url(makeGameLog_detailId_logDes_fileName_userKey(kLogId, detailId, logDes, fileName, userKey), url);
}

Json::Value CVCustomerSupportLog::TrackedFields()
{
    Json::Value fields(Json::objectValue);
    fields["TID"] = CVLog::getTrackingId();
    return fields;
}
