/*
 * One list of operation names is chosen from the channel type at creation, and every later
 * question is a search in that list. The publisher's and Facebook lists are put together from
 * shared blocks, so a name added to a block reaches both, while Kakao has a separate list that
 * must be edited on its own.
 */
#include "sdk/core/net/CVChannelAvailableAPI.h"

#include "sdk/core/log/CVDebugLog.h"

#include <algorithm>

namespace {

constexpr const char* kCVChannelAvailableAPIClassName = "CVChannelAvailableAPI";

// The publisher's list; Facebook's is the same with four names of its own in between.
constexpr const char* kAccountNames[] = {
    "signUp",     "signIn",          "signInChannel",  "persistedSignIn",   "signOut",
    "withDraw",   "modifyId",        "modifyPassword", "modifyPhoneNumber", "setNickname",
    "showPolicy", "showStipulation", "access",         "getUser",           "getUserList",
};
constexpr const char* kBuddyNames[] = {"getBuddyList", "addBuddyFromContacts"};
constexpr const char* kCommonNames[] = {
    "execute",          "sendTalk",   "getInviteList", "getUserLinkedState",
    "setUser",          "getPinId",   "sendGameLog",   "createAchievementView",
    "createCouponView", "unregister", "sendMessage",   "getUserToken",
};
constexpr const char* kKakaoNames[] = {
    "login",
    "signInChannel",
    "persistedSignIn",
    "signOut",
    "sendPush",
    "getChannelUser",
    "getChannelBuddyList",
    "execute",
    "sendGameLog",
    "createAchievementView",
    "createCouponView",
    "unregister",
    "storyPost",
    "sendMessage",
    "getUser",
    "getBuddyList",
    "getUserToken",
    "getPinId",
};

// The array length N is deduced from the argument, so a table can grow without a count to keep in
// step.
template <size_t N> void Append(std::vector<std::string>& list, const char* const (&names)[N])
{
    list.insert(list.end(), std::begin(names), std::end(names));
}

} // namespace

std::shared_ptr<CVChannelAvailableAPI> CVChannelAvailableAPI::initWithAuthType(const Text& authType)
{
    if (!authType) {
        CVDebugLog(kCVChannelAvailableAPIClassName, __LINE__, "initWithAuthType failed. type parameter is nil.");
        return nullptr;
    }
    std::shared_ptr<CVChannelAvailableAPI> table(new CVChannelAvailableAPI());
    table->makeAPIList(*authType);
    return table;
}

bool CVChannelAvailableAPI::isAvailable(const Text& name) const
{
    // The presence test comes first because *name may not be read on an absent value; an absent
    // name is simply not available.
    return name && std::find(m_availableAPI.begin(), m_availableAPI.end(), *name) != m_availableAPI.end();
}

void CVChannelAvailableAPI::makeAPIList(const std::string& authType)
{
    // The comparison is exact, so "Kakao" with a capital letter ends up with the publisher's list.
    if (authType == "kakao")
        addKakaoAPI();
    else if (authType == "facebook")
        addFacebookAPI();
    else
        addCorvaneAPI();
}

void CVChannelAvailableAPI::addCorvaneAPI()
{
    Append(m_availableAPI, kAccountNames);
    Append(m_availableAPI, kBuddyNames);
    Append(m_availableAPI, kCommonNames);
}

void CVChannelAvailableAPI::addFacebookAPI()
{
    // The calls run in list order, which availableAPI() exposes: 15 account names, 1, 2 buddy
    // names, 2, 12 common names and 1 make 33 entries.
    Append(m_availableAPI, kAccountNames);
    m_availableAPI.push_back("getChannelUserList");
    Append(m_availableAPI, kBuddyNames);
    m_availableAPI.push_back("getChannelUserFacebook");
    m_availableAPI.push_back("addBuddyFromChannel");
    Append(m_availableAPI, kCommonNames);
    m_availableAPI.push_back("disconnectFromChannel");
}

void CVChannelAvailableAPI::addKakaoAPI()
{
    Append(m_availableAPI, kKakaoNames);
}
