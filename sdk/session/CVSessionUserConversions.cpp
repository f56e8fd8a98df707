// The dispatcher's conversions into its one user model: Kakao user dictionaries and
// Facebook channel users become new records; the publisher's users are completed in
// place, so the community client's own lists see the completed profiles.
#include "sdk/session/CVSessionUserConversions.h"

#include "port/core/JsonNumber.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/session/CVManagerShared.h"

#include <strings.h>

namespace {

// A flag as "true"/"false": flags as they are, numbers by non-zero, texts "true" or "1"
// in any case; no value without the key.
CVManager::Text FlagOf(const Json::Value& dictionary, const char* key)
{
    // A missing key gives no value, which callers can tell apart from an explicit "false".
    if (!CVJson::Holds(dictionary, key))
        return std::nullopt;
    const Json::Value& value = dictionary[key];
    // Stays false for null, arrays, objects and unrecognised texts. For example, the number 2 and
    // the text "TRUE" both give "true", while the text "yes" gives "false".
    bool flag = false;
    if (value.isBool())
        flag = value.asBool();
    else if (const std::optional<double> number = port::JsonNumber::Real(value))
        flag = *number != 0;
    else if (value.isString())
        flag = strcasecmp(value.asCString(), "true") == 0 || value.asString() == "1";
    return std::string(flag ? "true" : "false");
}

} // namespace

CVSessionUserConversions::CVSessionUserConversions(const CVManager& manager) : m_manager(manager) {}

std::shared_ptr<CVUser> CVSessionUserConversions::getConvertedKakaoUser(const Json::Value& kakaoUser) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedKakaoUser");
    auto profile = std::make_shared<CVProfile>();
    // One Kakao id serves three roles: the message key, the pin id and, further down, the user's
    // own key. Code that compares any of these for a Kakao user sees the same text.
    const Text userId = Custom::textForm(CVJson::Member(kakaoUser, "user_id"));
    profile->setMessageUserKey(userId);
    profile->setPinId(userId);
    profile->setHashedUserKey(Custom::textForm(CVJson::Member(kakaoUser, "hashed_talk_user_id")));
    profile->setMessageBlocked(FlagOf(kakaoUser, "message_blocked"));
    profile->setNickname(Custom::textForm(CVJson::Member(kakaoUser, "nickname")));
    profile->setProfileImageUrl(Custom::textForm(CVJson::Member(kakaoUser, "profile_image_url")));
    // Only one picture address is read from the dictionary, so the thumbnail repeats it and a
    // missing picture leaves both alike.
    profile->setProfileThumbnailImageUrl(profile->profileImageUrl());
    profile->setFriendNickname(Custom::textForm(CVJson::Member(kakaoUser, "friend_nickname")));
    profile->setSupportedDevice(FlagOf(kakaoUser, "supported_device"));
    // These are set to empty texts rather than left absent, so readers find a value that is
    // present but blank.
    profile->setPhoneNumber(std::string());
    profile->setAboutMe(std::string());
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(userId);
    user->setProfile(profile);
    return user;
}

// Anything but a JSON array yields an empty list. For an array the result has one user per entry,
// in the same order.
CVUserList CVSessionUserConversions::getConvertedKakaoUserList(const Json::Value& kakaoUsers) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedKakaoUserList");
    CVUserList users;
    if (kakaoUsers.isArray())
        for (const Json::Value& kakaoUser : kakaoUsers)
            users.push_back(getConvertedKakaoUser(kakaoUser));
    return users;
}

std::shared_ptr<CVUser> CVSessionUserConversions::getConvertedFacebookUser(const CVChannelUser& channelUser) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedFacebookUser");
    auto profile = std::make_shared<CVProfile>();
    const std::shared_ptr<CVProfile> channelProfile =
        channelUser.profile() ? channelUser.profile() : std::make_shared<CVProfile>();
    // Two different keys are kept: the channel's own key becomes the message key, while the user
    // key set at the end comes from userKey().
    profile->setMessageUserKey(channelUser.channelUserKey());
    profile->setPinId(std::string());
    profile->setHashedUserKey(std::string());
    profile->setMessageBlocked(std::string());
    profile->setNickname(channelProfile->nickname());
    profile->setProfileImageUrl(channelProfile->profileImageUrl());
    profile->setProfileThumbnailImageUrl(channelProfile->profileThumbnailImageUrl());
    profile->setSupportedDevice(std::string());
    profile->setFriendNickname(channelProfile->nickname());
    profile->setPhoneNumber(std::string());
    profile->setAboutMe(std::string());
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(channelUser.userKey());
    user->setProfile(profile);
    return user;
}

CVUserList
CVSessionUserConversions::getConvertedFacebookUserList(const std::optional<CVChannelUserList>& channelUsers) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedFacebookUserList");
    CVUserList users;
    // Null entries are dropped, so positions may shift: three entries with a null in the middle
    // give two users. An absent list gives an empty one.
    if (channelUsers)
        for (const std::shared_ptr<CVChannelUser>& channelUser : *channelUsers)
            if (channelUser)
                users.push_back(getConvertedFacebookUser(*channelUser));
    return users;
}

// Changes the user passed in and returns the very same reference, not a copy. The reference is
// valid only as long as the caller's pointer, so it must not be kept after passing a temporary. A
// null user comes back unchanged.
const std::shared_ptr<CVUser>&
CVSessionUserConversions::getConvertedCorvaneUser(const std::shared_ptr<CVUser>& user) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedCorvaneUser");
    if (!user)
        return user;
    // Every step below writes through the profile reference, so a user without one is given a new
    // profile first.
    if (!user->profile())
        user->setProfile(std::make_shared<CVProfile>());
    CVProfile& profile = *user->profile();
    profile.setMessageBlocked(std::string());
    profile.setHashedUserKey(std::string());
    profile.setMessageUserKey(user->userKey());
    // A pin id already present is kept. Only an absent or empty one is filled in: with the
    // signed-in player's own pin id if this user is the player, otherwise with an empty text.
    if (profile.pinId().value_or("").empty()) {
        const Text signedInKey = m_manager.getUserKey();
        // The test of signedInKey matters because two absent optionals compare equal; without it,
        // a user lacking a key would count as the player while nobody is signed in.
        const bool isPlayer = signedInKey && user->userKey() == signedInKey;
        profile.setPinId(isPlayer ? m_manager.getPinId() : std::string());
    }
    profile.setSupportedDevice(std::string());
    // Overwrites any friend nickname the user carried with the profile's own nickname.
    profile.setFriendNickname(profile.nickname());
    return user;
}

// Returns the list it was given, with the users behind its pointers changed. Null entries stay in
// place, unlike in the Facebook conversion, and an absent list stays absent instead of becoming
// empty.
const std::optional<CVUserList>&
CVSessionUserConversions::getConvertedCorvaneUserList(const std::optional<CVUserList>& users) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getConvertedCorvaneUserList");
    if (users)
        for (const std::shared_ptr<CVUser>& user : *users)
            getConvertedCorvaneUser(user);
    return users;
}
