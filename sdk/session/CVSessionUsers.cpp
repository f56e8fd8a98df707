// The dispatcher's user queries: the signed-in player, user searches, channel users and
// the invite list. Each picks its module by the configured channel or the code it is
// given, writes its account event after a success and answers once; a missing module
// answers 65538 "<Module> Component is nil".
#include "sdk/session/CVSessionUsers.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

namespace {

// The bounds check in getUserList_params_completion compares against the first and last
// enumerators, so the values must stay contiguous, with kUserKeys lowest and kPinIds highest. A
// new type also needs its own case in the switch there, because the default branch takes whatever
// is left.
enum SearchType : int32_t { kUserKeys = 0, kMobileNumbers = 1, kEmailIds = 2, kPinIds = 3 };

bool IsFacebookChannel()
{
    // An unset auth value compares unequal to "facebook", so a missing configuration counts as
    // another channel and needs no separate check.
    return CVConfiguration::sharedConfiguration()->auth() == std::optional<std::string>("facebook");
}

// Removes every occurrence by erasing and then searching again from the same position, since the
// text behind the cut has moved up to it: "////" without "//" becomes "//" and then "". The piece
// must not be empty, because an empty piece is found at once, erases nothing and would keep the
// loop running forever.
std::string WithoutAll(std::string text, const std::string& piece)
{
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
    return text;
}

// Strips the separators so that differently written forms of one number become equal before Joined
// compares them: "010-1234 5678" becomes "01012345678".
std::string MobileNumber(const std::string& value)
{
    return WithoutAll(WithoutAll(WithoutAll(value, "//"), "-"), " ");
}

// The values joined with ",", a value already contained in the text so far left out.
std::string Joined(const std::vector<std::string>& values, bool mobileNumbers)
{
    std::string joined;
    for (const std::string& raw : values) {
        // Cleaning comes before the containment check, so "010-1234" and "0101234" in one list
        // yield a single entry.
        const std::string value = mobileNumbers ? MobileNumber(raw) : raw;
        if (Custom::isContained(joined, value))
            continue;
        // The separator is written only once something precedes it, so the result never starts
        // with a comma and an empty list gives an empty string.
        if (!joined.empty())
            joined += ",";
        joined += value;
    }
    return joined;
}

// The player's key alone; an empty list without one.
std::vector<std::string> OwnKey(const CVManager::Text& userKey)
{
    return userKey ? std::vector<std::string>{*userKey} : std::vector<std::string>{};
}

} // namespace

// Both references are kept for the object's lifetime, and the callbacks below capture this, so the
// manager, the state and this object must all still exist when a module answers.
CVSessionUsers::CVSessionUsers(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

// Differs from getCorvaneUser only in passing true, which lets a session on the Facebook channel
// be answered with its channel user instead of the publisher profile.
void CVSessionUsers::getUser(UserCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUser");
    FetchUser(true, std::move(completion));
}

void CVSessionUsers::getCorvaneUser(UserCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCorvaneUser");
    FetchUser(false, std::move(completion));
}

// Chooses one of three sources, in order: Kakao mode first, whatever facebookBranch says, then the
// publisher profile, and the Facebook channel user only when the flag is set and that channel is
// configured. Each source's answer is converted into a CVUser before the caller sees it.
void CVSessionUsers::FetchUser(bool facebookBranch, UserCompletion completion)
{
    if (m_manager.isKakaoMode()) {
        m_manager.getUserWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& kakaoUser) {
            if (!Succeeded(outcome))
                return completion(outcome, nullptr);
            m_state.WriteEvent([](CorvaneLog& log) { log.getUser(CorvaneLog::kKakaoChannel); });
            // A successful outcome whose payload is not a JSON object still reports success, but
            // with a null user, so callers have to check the user as well as the outcome.
            completion(outcome, kakaoUser.isObject() ? m_manager.getConvertedKakaoUser(kakaoUser) : nullptr);
        });
        return;
    }
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, nullptr); });
    // communityOrFail has already given the completion its failure when it returns null. Answering
    // again here would call the caller twice.
    if (!community)
        return;
    if (!facebookBranch || !IsFacebookChannel()) {
        FetchOwnProfile(community, [this, completion](const ResultPtr& outcome, const std::shared_ptr<CVUser>& user) {
            // The conversion completes the user in place and is skipped for null, which arrives
            // both on failure and when the first profile has no key.
            completion(outcome, user ? m_manager.getConvertedCorvaneUser(user) : user);
        });
        return;
    }
    community->getChannelUser_channelCode_completion(
        m_state.userKey, std::string("facebook"),
        [this, completion](const ResultPtr& outcome, const std::shared_ptr<CVChannelUser>& channelUser) {
            if (!Succeeded(outcome))
                return completion(outcome, nullptr);
            m_state.WriteEvent([](CorvaneLog& log) { log.getUser(CorvaneLog::kFacebookChannel); });
            completion(outcome, channelUser ? m_manager.getConvertedFacebookUser(*channelUser) : nullptr);
        });
}

void CVSessionUsers::FetchOwnProfile(const std::shared_ptr<CVCommunity>& community, const UserCompletion& completion)
{
    // Without a signed-in key the service is asked with an empty list rather than with an empty
    // key.
    community->getProfiles_completion(
        OwnKey(m_state.userKey), [this, completion](const ResultPtr& outcome, const std::optional<CVUserList>& users) {
            if (!Succeeded(outcome))
                return completion(outcome, nullptr);
            // The event is written before the list is examined, so a successful request that
            // brings no users is still recorded even though the caller then receives a failure.
            m_state.WriteEvent([](CorvaneLog& log) { log.getUser(CorvaneLog::kPublisherChannel); });
            if (!users || users->empty())
                return completion(CVManager::result(CVResult::kRequestFailed, "No result, user information"), nullptr);
            const std::shared_ptr<CVUser>& first = users->front();
            // Only the first entry is considered. If it is null or lacks a key, the caller gets
            // the successful outcome with a null user, and AnswerOwnChannelUser relies on this to
            // know that a user it receives has a key.
            completion(outcome, first && first->userKey() ? first : nullptr);
        });
}

void CVSessionUsers::getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                                   UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserList");
    // Types outside 0 to 3 are refused before any module is looked up, for example 4 with "4 is
    // not supported search type". The refusal is posted to the main queue, so the completion does
    // not run inside this call.
    if (type < kUserKeys || type > kPinIds) {
        const ResultPtr refused =
            CVManager::result(CVResult::kInvalidArgument, std::to_string(type) + " is not supported search type");
        port::MainThreadQueue::Post([completion, refused] { completion(refused, std::nullopt); });
        return;
    }
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    if (!community)
        return;
    // Wraps the caller's completion to record the search on success, with 1 for user keys and 2
    // for mobile numbers. The email and pin searches below are given the bare completion and write
    // no event.
    const UserListCompletion counted = [this, type, completion](const ResultPtr& outcome,
                                                                const std::optional<CVUserList>& users) {
        if (Succeeded(outcome))
            m_state.WriteEvent([type](CorvaneLog& log) { log.getUserList(type == kUserKeys ? 1 : 2); });
        completion(outcome, users);
    };
    switch (type) {
    case kUserKeys:
        // User keys go out as a list, while the other searches send one comma-joined string. Only
        // mobile numbers have their separators stripped, since a hyphen can be a real part of an
        // email address.
        return community->getProfiles_completion(values, counted);
    case kMobileNumbers:
        return community->getProfilesForPhoneNumbers_completion(Joined(values, true), counted);
    case kEmailIds:
        return community->getProfilesForEmail_completion(Joined(values, false), completion);
    // Can only be kPinIds, because the range check above has turned away everything else.
    default:
        return community->getProfilesForPinId_completion(Joined(values, false), completion);
    }
}

void CVSessionUsers::getChannelUserList_channelUserKeyList_completion(const Text& channelCode,
                                                                      const std::vector<std::string>& channelUserKeys,
                                                                      ChannelUserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelUserList");
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    // The caller's completion goes to the module unwrapped, so this query converts nothing and
    // writes no event.
    if (community)
        community->getChannelUserList_userKeyList_completion(channelCode, channelUserKeys, completion);
}

void CVSessionUsers::getChannelUser_channelCode_completion(const Text& channelUserKey, const Text& channelCode,
                                                           ChannelUserCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__,
               "getChannelUser:" + channelUserKey.value_or("(null)") +
                   " channelCode:" + channelCode.value_or("(null)"));
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, nullptr); });
    if (!community)
        return;
    // These two codes mean the publisher's own channel, so the signed-in player's profile is
    // fetched and channelUserKey plays no part. An unset code matches neither and goes to the
    // channel query below.
    if (channelCode == std::optional<std::string>("corvane") || channelCode == std::optional<std::string>("0")) {
        FetchOwnProfile(community, [this, completion](const ResultPtr& outcome, const std::shared_ptr<CVUser>& user) {
            AnswerOwnChannelUser(outcome, user, completion);
        });
        return;
    }
    community->getChannelUser_channelCode_completion(
        channelUserKey, channelCode,
        [this, completion](const ResultPtr& outcome, const std::shared_ptr<CVChannelUser>& channelUser) {
            if (Succeeded(outcome))
                m_state.WriteEvent([](CorvaneLog& log) { log.getUser(CorvaneLog::kFacebookChannel); });
            completion(outcome, channelUser);
        });
}

// The profile service's answer becomes the player's own identity and channel user.
void CVSessionUsers::AnswerOwnChannelUser(const ResultPtr& outcome, const std::shared_ptr<CVUser>& user,
                                          const ChannelUserCompletion& completion)
{
    // Covers a failed request as well as a success without a usable user. Returning here leaves
    // the session's stored identity untouched.
    if (!user)
        return completion(outcome, nullptr);
    const std::shared_ptr<CVProfile> found = user->profile() ? user->profile() : std::make_shared<CVProfile>();
    m_state.userKey = user->userKey();
    m_state.nickname = found->nickname().value_or("");
    m_state.profileImage = found->profileImageUrl().value_or("");
    m_state.thumbnailImage = found->profileThumbnailImageUrl().value_or("");
    m_state.introduceText = found->aboutMe().value_or("");
    std::shared_ptr<CVChannelUser> channelUser = CVChannelUser::init();
    channelUser->setUserKey(user->userKey());
    CVProfile& profile = *channelUser->profile();
    profile.setProfileImageUrl(found->profileImageUrl());
    profile.setProfileThumbnailImageUrl(found->profileThumbnailImageUrl());
    profile.setAboutMe(found->aboutMe());
    // Reads the key stored a few lines above, so that assignment has to come first or the channel
    // user would carry the previous key.
    profile.setMessageUserKey(m_state.userKey);
    profile.setPinId(m_manager.getPinId());
    // The nickname is taken from the session, where a missing one has become "". The image
    // addresses and the introduction are passed on as found, so they can stay unset.
    profile.setNickname(m_state.nickname);
    profile.setFriendNickname(m_state.nickname);
    completion(outcome, channelUser);
}

void CVSessionUsers::getChannelUser(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelUser");
    if (!m_manager.isKakaoMode()) {
        const ResultPtr refused =
            CVManager::result(CVResult::kNotSupported,
                              CVConfiguration::sharedConfiguration()->auth().value_or("(null)") + " is not supported.");
        // The refusal names the configured channel, such as "facebook is not supported.", or
        // "(null)" if none is set. It is posted so that the caller is answered after this method
        // has returned, with a null JSON value as the user.
        port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
        return;
    }
    m_manager.getUserWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& kakaoUser) {
        m_state.WriteEvent([](CorvaneLog& log) { log.getUser(CorvaneLog::kKakaoChannel); });
        completion(outcome, kakaoUser);
    });
}

void CVSessionUsers::getInviteListFromPhoneBook(EntriesCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getInviteListFromPhoneBook");
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, Json::Value()); });
    if (!community)
        return;
    community->getInviteListFromPhoneBook([this, completion](const ResultPtr& outcome, const Json::Value& entries) {
        if (Succeeded(outcome))
            m_state.WriteEvent(
                [&entries](CorvaneLog& log) { log.getInviteList(static_cast<int32_t>(entries.size())); });
        completion(outcome, entries);
    });
}

void CVSessionUsers::sendTalk_message_object_completion(const Text& userKey, const Text& message,
                                                        const Json::Value& object, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendTalk");
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(completion);
    if (!community)
        return;
    // Works on a copy, leaving the caller's object unchanged. Anything that is not an object is
    // replaced by an empty one, because a string key can only be set on a JSON object or null. A
    // serviceCode supplied by the caller is overwritten when a game code is configured.
    Json::Value carried = object.isObject() ? object : Json::Value(Json::objectValue);
    if (const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode())
        carried["serviceCode"] = *gameCode;
    community->sendTalk_message_object_completion(
        userKey, message, carried, [this, userKey, completion](const ResultPtr& outcome) {
            if (Succeeded(outcome)) {
                Json::Value receivers(Json::arrayValue);
                if (userKey)
                    receivers.append(*userKey);
                // The receivers are a local captured by reference, so the event callback must run
                // before WriteEvent returns. The list holds the one key, or stays an empty array
                // if none was given.
                m_state.WriteEvent([&receivers](CorvaneLog& log) {
                    log.sendMessage_executeUri_channelCode(Custom::getJsonString(receivers), std::string(),
                                                           CorvaneLog::kPublisherChannel);
                });
            }
            // The completion is optional here, and the event has been written by this point
            // whether or not anyone is waiting for the answer.
            if (completion)
                completion(outcome);
        });
}
