/*
 * Takes a registration id, a user key and a flag, and sends them through the push client. The
 * setter stores them and posts CorvaneGCM_Push_Registration; that call's completion sends the
 * update, and the update's completion logs the outcome.
 */
#include "engine/ios/VtQSP2HttpConnector.h"

#include "engine/platform/system/VtDebug.h"
#include "port/app/MainThreadQueue.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/push/QCMConnector.h"

#include <memory>

namespace {

constexpr const char* kPushConfigurationList = "corvapush_configuration";

std::optional<std::string> OptionalTextOf(const char* text)
{
    // Null and "" stay distinct: null becomes no value, "" an empty text.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

void LogOutcome(const std::shared_ptr<CVResult>& result)
{
    if (result && result->isSuccess())
        VtDebug_Log("[Corvane Push] Registration Success");
    else
        VtDebug_Log("[Corvane Push] Registration Failed");
}

} // namespace

void VtQSP2HttpConnector::init()
{
    pRegID.reset();
    pKakaoID.reset();
    iFlag = 0;
}

void VtQSP2HttpConnector::Set_CorvaneGCM_PushData_WithRegID_kakaoID_flag(const char* regId, const char* kakaoId,
                                                                         int flag)
{
    pRegID = OptionalTextOf(regId);
    pKakaoID = OptionalTextOf(kakaoId);
    iFlag = flag;
    // The task reads the members when it runs, so two calls made before then both register the
    // later values.
    port::MainThreadQueue::Post([this] { CorvaneGCM_Push_Registration(); });
}

void VtQSP2HttpConnector::CorvaneGCM_Push_Registration()
{
    // The completion holds copies of the three values and never uses this object, so it may run
    // after the connector is gone.
    QCMConnector::initWithConfig_completion(
        std::string(kPushConfigurationList),
        [regId = pRegID, kakaoId = pKakaoID, flag = iFlag](const std::shared_ptr<CVResult>&,
                                                           const std::shared_ptr<QCMConnector>& connector) {
            if (!connector)
                return;
            connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(std::nullopt, regId, flag,
                                                                                          kakaoId, &LogOutcome);
        });
}
