/*
 * Feeds platform events into the VtCorvaneS bridge, each inside VantrelSceneManager::RunLocked.
 * Plain outcomes go through Deliver with just an event number, while PurchasePaid and SignIn first
 * store the data that belongs to their event. SignIn then also fills in the social side: the own
 * user, the placeholder friends and the two log-in flags. The class has no state of its own, so
 * what it sets stays in the game's singletons.
 */
#include "tests/support/app/standins/PublisherScript.h"

#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtCorvaneSUser.h"

#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

void Deliver(int event)
{
    VantrelSceneManager::GetInstance()->RunLocked(
        [event] { VtCorvaneS::GetInstance()->SystemCallback(event, 0, nullptr); });
}

} // namespace

void PublisherScript::PlatformReady()
{
    Deliver(VtCorvaneSEvent_Initialize);
}

void PublisherScript::PlatformFailure()
{
    Deliver(VtCorvaneSEvent_Initialize_Fail);
}

void PublisherScript::SignInFailed()
{
    Deliver(VtCorvaneSEvent_Login_Fail);
}

void PublisherScript::SignInCancelled()
{
    Deliver(VtCorvaneSEvent_Login_Cancel);
}

void PublisherScript::PurchasePaid(const std::string& receipt)
{
    VantrelSceneManager::GetInstance()->RunLocked([&receipt] {
        VtCorvaneS* bridge = VtCorvaneS::GetInstance();
        // The receipt is stored before the event, so it is in place when the success is handled.
        bridge->SetPurchaseResult(receipt.c_str());
        bridge->SystemCallback(VtCorvaneSEvent_Purchase_Success, 0, nullptr);
    });
}

void PublisherScript::PurchaseFailed()
{
    Deliver(VtCorvaneSEvent_Purchase_Fail);
}

void PublisherScript::PurchaseCancelled()
{
    Deliver(VtCorvaneSEvent_Purchase_Result);
}

void PublisherScript::SignIn(const Account& account)
{
    // The lambda holds the account by reference, so it has to run before SignIn returns. One
    // locked section covers both the event and the social records.
    VantrelSceneManager::GetInstance()->RunLocked([&account] {
        VtCorvaneS* bridge = VtCorvaneS::GetInstance();
        bridge->UserInfo_Set(account.userKey.c_str(), nullptr, nullptr, account.userToken.c_str());
        bridge->SystemCallback(VtCorvaneSEvent_Login, 0, nullptr);

        SocialManager* social = SocialManager::GetInstance();
        auto me = std::make_unique<SocialUser>();
        me->m_nKind = SocialUser::kOwnUser;
        // Reads the decimal id, "100042" becoming 100042; text that does not start with a number
        // gives 0.
        me->m_llId = std::strtoll(account.userId.c_str(), nullptr, 10);
        me->m_bUnmatched = 1;
        me->m_byLevel = 1;
        me->SetId(account.userId.c_str());
        me->SetNickname(account.nickname.c_str());
        // Key and token are read back from the bridge, which is why UserInfo_Set has to come
        // first.
        me->SetUserKey(bridge->UserInfo_Get()->userKey.c_str());
        me->m_pszUserToken = bridge->UserToken_Get();
        Social* network = social->GetNetwork();
        // Ownership passes to the network here and me is null afterwards, so the fields are filled
        // in before this.
        network->AddUser(std::move(me));
        network->AddPlaceholderFriends();
        social->SetLoginReady(true);
        social->SetLoggedIn(true);
    });
}

} // namespace testsupport
