/*
 * Stands between the game and the platform object: requests go down to it and outcomes come back
 * as numbered events through SystemCallback. Initialize must come first, since it creates the
 * platform object and the other requests silently do nothing without it.
 */
#include "game/social/bridges/VtCorvaneS.h"

#include "engine/ios/VtCorvaneSIOS.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/bridges/VtCorvaneSUser.h"

namespace {

std::unique_ptr<VtCorvaneS>& TheCorvaneS()
{
    static std::unique_ptr<VtCorvaneS> instance;
    return instance;
}

} // namespace

VtCorvaneS* VtCorvaneS::GetInstance()
{
    std::unique_ptr<VtCorvaneS>& instance = TheCorvaneS();
    if (!instance)
        instance.reset(new VtCorvaneS());
    return instance.get();
}

void VtCorvaneS::DeleteInstance()
{
    // The listener and callback go with the bridge, so they must be set again on the next one.
    TheCorvaneS().reset();
}

VtCorvaneS::VtCorvaneS() = default;

VtCorvaneS::~VtCorvaneS() = default;

void VtCorvaneS::SystemCallback(int event, int value, void* data)
{
    if (m_listener)
        m_listener->OnEvent(static_cast<TAG_VtCVSCallbackEvent>(event), value, data);
    else if (m_callback)
        m_callback(event, value, data);
    else
        VtDebug_Log("VtCorvaneS::SystemCallback : callback function does not exist!");
}

void VtCorvaneS::Initialize()
{
    // A repeated call keeps the platform object and only requests the start again.
    if (!m_platform)
        m_platform = std::make_unique<VtCorvaneSIOS>();
    m_platform->requestInitialize();
}

void VtCorvaneS::AutoSignIn(int channel)
{
    if (m_platform)
        m_platform->requestAutoSignIn(channel);
}

void VtCorvaneS::SignOut()
{
    if (m_platform)
        m_platform->requestSignOut();
}

void VtCorvaneS::UserInfo_Set(const char* userKey, const char* secondText, const char* thirdText, const char* userToken)
{
    if (!m_user)
        m_user = std::make_unique<VtCorvaneSUser>();
    m_user->userKey = userKey ? userKey : "";
    m_user->secondText = secondText ? secondText : "";
    m_user->thirdText = thirdText ? thirdText : "";
    // Leaves the token of an earlier sign-in in place; m_hasToken tells an empty token from none.
    if (!userToken)
        return;
    m_userToken = userToken;
    m_hasToken = true;
}

void VtCorvaneS::Billing_Initialize(int userSeq, const char* userId, const char* registerUrl, const char* verifyUrl,
                                    const char* consumeUrl, const char* payloadKey)
{
    if (m_platform)
        m_platform->Billing_Initialize(userSeq, userId, registerUrl, verifyUrl, consumeUrl, payloadKey);
}

void VtCorvaneS::PurchaseRequest(const char* productId, const char* receiver)
{
    // Cleared even when no platform object exists, so texts of an earlier purchase cannot pass for
    // this one's.
    m_purchaseResult.clear();
    m_purchaseProduct.clear();
    if (m_platform)
        m_platform->PurchaseRequest(productId, receiver);
}
