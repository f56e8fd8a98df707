/*
 * Wraps the publisher SDK for the bridge singleton VtCorvaneS: completions store their user data
 * there first and report an event code afterwards. Sign-in is a chain in which a saved session or
 * an interactive sign-in yields a user key, the key is carried into a token request, and a login
 * is reported once the token request succeeds. requestInitialize has to come before the billing
 * calls, because it creates the purchase object they use. Billing takes the user key from
 * VtCorvaneS at the moment of the call, so the sign-in has to have stored it by then.
 */
#include "engine/ios/VtCorvaneSIOS.h"

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/widgets/VtAlertView.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtCorvaneSUser.h"
#include "port/app/AppDriver.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/Window.h"
#include "sdk/community/CVUser.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"

#include <string>

namespace {

constexpr const char* kConfigurationName = "corvanes_configuration";
constexpr const char* kUserType = "corvane";
constexpr const char* kSignOutOption = "FACEBOOK_NO_CLEAR";
constexpr const char* kVersionKey = "RevavurI_ZAZ_IOS";
constexpr int kFacebookChannel = 1;

// Events from here carry no payload. What the game needs with an event, such as the user key or
// the product id, is put into VtCorvaneS before this call.
void Report(int event)
{
    VtCorvaneS::GetInstance()->SystemCallback(event, 0, nullptr);
}

MobilePlatform::Text PushRegistrationId()
{
    // A null token becomes an empty optional, because a std::string must not be built from a null
    // pointer. Initialization then goes ahead without a push id.
    const char* token = VtNotificationManager::GetInstance()->DeviceToken_Get();
    return token ? MobilePlatform::Text(token) : std::nullopt;
}

std::string ConfiguredGameCode()
{
    // The list is read anew at each call. A missing file, a root that is not a dictionary and a
    // "gamecode" that is not a string all give an empty code. The isObject test has to come first,
    // since indexing by name is not valid on, say, an array.
    const std::optional<Json::Value> list =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + kConfigurationName + ".plist");
    return list && list->isObject() && (*list)["gamecode"].isString() ? (*list)["gamecode"].asString() : std::string();
}

std::string TextOf(const char* text)
{
    return text ? text : "";
}

void QuitOnDismissal(int /*buttonIndex*/)
{
    port::AppDriver::RequestQuit();
}

} // namespace

VtCorvaneSIOS::VtCorvaneSIOS() = default;

VtCorvaneSIOS::~VtCorvaneSIOS() = default;

int VtCorvaneSIOS::EventOfInitialization(const CVResult& result)
{
    // A failed result whose response is kNotSupported still counts as ready, so the game goes on
    // without the SDK's full start; other failures give the fail event.
    const bool ready = result.isSuccess() || result.response() == CVResult::kNotSupported;
    return ready ? VtCorvaneSEvent_Initialize : VtCorvaneSEvent_Initialize_Fail;
}

void VtCorvaneSIOS::requestInitialize()
{
    // Created at once rather than in the posted task, so Billing_Initialize may follow directly
    // without waiting for the SDK. A repeated call keeps the existing object together with its
    // set-up and any purchase under way.
    if (!m_pVtCorvaneBillingIOS)
        m_pVtCorvaneBillingIOS = std::make_unique<VtCorvaneBillingIOS>(this);
    port::MainThreadQueue::Post([] {
        MobilePlatform::initialize_pushRegistrationId_completion(
            kConfigurationName, PushRegistrationId(),
            [](const MobilePlatform::ResultPtr& result) { Report(EventOfInitialization(*result)); });
    });
}

void VtCorvaneSIOS::requestAutoSignIn(int channel)
{
    // Both lambdas hold this object, which must therefore outlive the SDK's answer: the failure
    // path calls requestSignIn on it.
    port::MainThreadQueue::Post([this, channel] {
        MobilePlatform::persistedSignIn(
            [this, channel](const MobilePlatform::ResultPtr& result, const MobilePlatform::Text& userKey) {
                // A failed saved session raises no event of its own. The game hears only how the
                // sign-in that follows ends.
                if (!result->isSuccess()) {
                    requestSignIn(channel);
                    return;
                }
                VtDebug_Log("autoSingIn Success");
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
                VtDebug_Log("signInByFacebook Success");
            RequestUserToken(userKey);
        };
        // Both routes share the signedIn handler, so their outcomes look the same to the game.
        // Channel 1 names the provider; 0 or 7, for example, takes the SDK's plain sign-in.
        if (channel == kFacebookChannel)
            MobilePlatform::signIn_completion(std::string("facebook"), signedIn);
        else
            MobilePlatform::signIn(signedIn);
    });
}

void VtCorvaneSIOS::RequestUserToken(const std::optional<std::string>& userKey)
{
    // The key is copied into the callback because the reference may no longer be valid when the
    // token arrives. A missing key is stored as empty text.
    MobilePlatform::getUserToken(
        [key = userKey.value_or("")](const MobilePlatform::ResultPtr& result, const MobilePlatform::Text& userToken) {
            if (!result->isSuccess()) {
                Report(VtCorvaneSEvent_Login_Fail);
                return;
            }
            // A successful answer may still lack a token. It is then passed on as null and the
            // login is reported all the same.
            const char* token = userToken ? userToken->c_str() : nullptr;
            VtCorvaneS::GetInstance()->UserInfo_Set(key.c_str(), nullptr, nullptr, token);
            Report(VtCorvaneSEvent_Login);
        });
}

void VtCorvaneSIOS::requestSignOut()
{
    port::MainThreadQueue::Post([] {
        MobilePlatform::signOut_completion(std::string(kSignOutOption), [](const MobilePlatform::ResultPtr& result) {
            Report(result->isSuccess() ? VtCorvaneSEvent_Logout : VtCorvaneSEvent_Logout_Fail);
        });
    });
}

void VtCorvaneSIOS::requestGetUser()
{
    port::MainThreadQueue::Post([] {
        MobilePlatform::access([](const MobilePlatform::ResultPtr& access, const MobilePlatform::Text&,
                                  const MobilePlatform::Text&) {
            // A refused access check and a failed user query give the same event, so the game
            // cannot tell them apart.
            if (!access->isSuccess()) {
                Report(VtCorvaneSEvent_GetUser_Fail);
                return;
            }
            MobilePlatform::getUser([](const MobilePlatform::ResultPtr& result, const std::shared_ptr<CVUser>& user) {
                // Success without a user object counts as a failure, because the user is
                // dereferenced below.
                if (!result->isSuccess() || !user) {
                    Report(VtCorvaneSEvent_GetUser_Fail);
                    return;
                }
                const std::string key = user->userKey().value_or("");
                VtCorvaneS::GetInstance()->UserInfo_Set(key.c_str(), nullptr, nullptr, nullptr);
                Report(VtCorvaneSEvent_GetUser);
            });
        });
    });
}

void VtCorvaneSIOS::Billing_Initialize(int userSeq, const char* userId, const char* registerUrl, const char* verifyUrl,
                                       const char* consumeUrl, const char* payloadKey)
{
    if (!m_pVtCorvaneBillingIOS)
        return;
    // The key is handed over as it stands now; after a later sign-in this must be called again for
    // the purchase object to get the new one. With no user info the key is empty.
    const VtCorvaneSUser* user = VtCorvaneS::GetInstance()->UserInfo_Get();
    m_pVtCorvaneBillingIOS->Initialize(userSeq, TextOf(userId), ConfiguredGameCode(), kUserType,
                                       user ? user->userKey : std::string(), TextOf(registerUrl), TextOf(verifyUrl),
                                       TextOf(consumeUrl), TextOf(payloadKey));
}

void VtCorvaneSIOS::PurchaseRequest(const char* productId, const char* receiver)
{
    // Without a purchase object the request is dropped and no event follows. A null receiver
    // becomes empty text, which means buying for the player.
    if (m_pVtCorvaneBillingIOS)
        m_pVtCorvaneBillingIOS->PurchaseRequest(TextOf(productId), TextOf(receiver));
}

std::string VtCorvaneSIOS::GetVersion()
{
    const Json::Value versions = MobilePlatform::getVersions();
    return versions.isObject() && versions[kVersionKey].isString() ? versions[kVersionKey].asString() : std::string();
}

void VtCorvaneSIOS::RequestLoadBanner(const char* /*userId*/, int rotation, int position, int /*channel*/, int skin)
{
    // The root view controller is looked up when the task runs, not when the banner is requested.
    // Only the three numbers are captured, so no caller's pointer has to stay valid.
    port::MainThreadQueue::Post([rotation, position, skin] {
        MobilePlatform::createBannerView_rotationType_positionType_skinType(port::ui::Window::RootViewController(),
                                                                            rotation, position, skin);
    });
}

void VtCorvaneSIOS::RequestRemoveBanner()
{
    port::MainThreadQueue::Post([] { MobilePlatform::hideBannerView(port::ui::Window::RootViewController()); });
}

void VtCorvaneSIOS::ShowCloseAlert(const char* title, const char* message)
{
    // The alert is a shared instance, so it is cleared before being filled, and the callback is
    // set before Start so that a dismissal finds it. Unlike the SDK requests, this runs directly
    // on the calling thread.
    VtAlertView* alert = VtAlertView::GetInstance();
    alert->Clear();
    alert->Title_Set(title);
    alert->Message_Set(message);
    alert->Button_Add("OK");
    alert->Callback_Set(&QuitOnDismissal);
    alert->Start();
}

void VtCorvaneSIOS::onSetPurchaseResult(const char* text)
{
    VtCorvaneS::GetInstance()->SetPurchaseResult(text);
}

void VtCorvaneSIOS::onSetPurchaseProduct(const char* productId)
{
    VtCorvaneS::GetInstance()->SetPurchaseProduct(productId);
}

void VtCorvaneSIOS::onPurchaseSuccess()
{
    Report(VtCorvaneSEvent_Purchase_Success);
}

void VtCorvaneSIOS::onPurchaseFail()
{
    Report(VtCorvaneSEvent_Purchase_Fail);
}
