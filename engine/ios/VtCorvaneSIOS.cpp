#include "engine/ios/VtCorvaneSIOS.h"

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/VtCorvaneS.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/StoreClient.h"
#include "sdk/core/CVResult.h"
#include "sdk/core/MobilePlatform.h"

#include <string>

namespace {

constexpr const char* kConfigurationName = "corvanes_configuration";
constexpr int kFacebookChannel = 1;

void Report(int event) { VtCorvaneS::GetInstance()->SystemCallback(event, 0, nullptr); }

MobilePlatform::Text PushRegistrationId()
{
    const char* token = VtNotificationManager::GetInstance()->DeviceToken_Get();
    return token ? MobilePlatform::Text(token) : std::nullopt;
}

} // namespace

void VtCorvaneSIOS::requestInitialize()
{
    port::MainThreadQueue::Post([] {
        MobilePlatform::initialize_pushRegistrationId_completion(
            kConfigurationName, PushRegistrationId(), [](const MobilePlatform::ResultPtr& result) {
                const bool ready = result->isSuccess() || result->response() == CVResult::kNotSupported;
                Report(ready ? VtCorvaneSEvent_Initialize : VtCorvaneSEvent_Initialize_Fail);
            });
    });
}

void VtCorvaneSIOS::requestAutoSignIn(int channel)
{
    port::MainThreadQueue::Post([this, channel] {
        MobilePlatform::persistedSignIn([this, channel](const MobilePlatform::ResultPtr& result,
                                                        const MobilePlatform::Text& userKey) {
            if (!result->isSuccess()) {
                requestSignIn(channel);
                return;
            }
            VtDebug_Log("autoSingIn Success, userKey : %s", userKey.value_or("").c_str());
            RequestUserToken(userKey);
        });
    });
}

void VtCorvaneSIOS::requestSignIn(int channel)
{
    port::MainThreadQueue::Post([channel] {
        auto signedIn = [channel](const MobilePlatform::ResultPtr& result, const MobilePlatform::Text& userKey) {
            if (!result->isSuccess()) {
                Report(VtCorvaneSEvent_Login_Fail);
                return;
            }
            if (channel == kFacebookChannel)
                VtDebug_Log("signInByFacebook Success, userKey : %s", userKey.value_or("").c_str());
            RequestUserToken(userKey);
        };
        if (channel == kFacebookChannel)
            MobilePlatform::signIn_completion(std::string("facebook"), signedIn);
        else
            MobilePlatform::signIn(signedIn);
    });
}

void VtCorvaneSIOS::RequestUserToken(const std::optional<std::string>& userKey)
{
    MobilePlatform::getUserToken([key = userKey.value_or("")](const MobilePlatform::ResultPtr& result,
                                                             const MobilePlatform::Text& userToken) {
        if (!result->isSuccess()) {
            Report(VtCorvaneSEvent_Login_Fail);
            return;
        }
        const char* token = userToken ? userToken->c_str() : nullptr;
        VtCorvaneS::GetInstance()->UserInfo_Set(key.c_str(), nullptr, nullptr, token);
        Report(VtCorvaneSEvent_Login);
    });
}

void VtCorvaneSIOS::requestBillingInitialize(int userSeq, const char* userId, const char* registerUrl,
                                             const char* verifyUrl, const char* consumeUrl, const char* payloadKey)
{
    port::StoreClient::BillingSetup setup;
    setup.userSeq = userSeq;
    setup.userId = userId ? userId : "";
    setup.registerUrl = registerUrl ? registerUrl : "";
    setup.verifyUrl = verifyUrl ? verifyUrl : "";
    setup.consumeUrl = consumeUrl ? consumeUrl : "";
    setup.payloadKey = payloadKey ? payloadKey : "";
    port::MainThreadQueue::Post([setup] { port::StoreClient::InitializeBilling(setup); });
}

void VtCorvaneSIOS::requestPurchase(const char* productId, const char* receiver)
{
    port::MainThreadQueue::Post(
        [product = std::string(productId ? productId : ""), to = std::string(receiver ? receiver : "")] {
            port::StoreClient::RequestPurchase(product, to);
        });
}
