// The dispatcher's buddy lists, split into buddies who play the game and those who do
// not, read from the configured channel or a given one, and the buddy additions from the
// address book or a channel. A success writes the list's or the addition's account event.
#include "port/app/MainThreadQueue.h"
#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

namespace {

// Fetches buddy lists and adds buddies, and records the successful operations in the account log.
// The list requests choose a source by mode and configured channel, convert the records to users,
// pack them into a CVBuddyList and count them for the event before the caller is answered. Played
// buddies come before unplayed ones in each pair of lists and counts, and swapping them would mix
// up both the answer and the event. The event callbacks borrow local lists by reference, so
// WriteEvent must run them before it returns.
constexpr int32_t kFromContacts = 1;
// Marks an addition from a channel in the event; the value is the same whichever channel code was
// given.
constexpr int32_t kFromChannel = 2;

// An absent list counts as 0, so the event cannot tell it from an empty one.
int32_t Count(const std::optional<CVUserList>& users)
{
    return users ? static_cast<int32_t>(users->size()) : 0;
}

// The list may hold users or channel users; the visit takes the size of whichever is there, so no
// conversion is needed just to count.
int32_t Count(const std::optional<CVManager::PeopleList>& people)
{
    if (!people)
        return 0;
    return static_cast<int32_t>(std::visit([](const auto& list) { return list.size(); }, *people));
}

using CVJson::Member;

int32_t Count(const Json::Value& dictionary, const char* key)
{
    const Json::Value& list = Member(dictionary, key);
    // The array test matters because a JSON object also has a size, its number of members. Three
    // array entries count as 3, an object with three members as 0.
    return list.isArray() ? static_cast<int32_t>(list.size()) : 0;
}

// The match is exact: "Facebook" with a capital and an absent code both give false.
bool IsFacebookCode(const CVManager::Text& code)
{
    return code == std::optional<std::string>("facebook") || code == std::optional<std::string>("1");
}

// Facebook friends as users; a list that already holds users stays as it is.
CVUserList FacebookUsers(const CVManager& manager, const std::optional<CVManager::PeopleList>& people)
{
    if (people && std::holds_alternative<CVUserList>(*people))
        return std::get<CVUserList>(*people);
    if (!people)
        return manager.getConvertedFacebookUserList(std::nullopt);
    // Users and absent lists have been dealt with above, so channel users are left. std::get
    // throws if the variant holds another alternative, which a new list type would have to take
    // into account.
    return manager.getConvertedFacebookUserList(std::get<CVChannelUserList>(*people));
}

std::shared_ptr<CVBuddyList> BuddyList(const std::optional<CVUserList>& played,
                                       const std::optional<CVUserList>& unplayed)
{
    auto list = std::make_shared<CVBuddyList>();
    list->setPlayedList(played);
    list->setUnPlayedList(unplayed);
    return list;
}

} // namespace

// Allows the Facebook source. It is used when the configured channel is "facebook"; otherwise the
// community client's own list is read.
void CVManager::getBuddies(BuddyListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddies");
    FetchBuddies(true, std::move(completion));
}

// Rules out the Facebook source, so outside Kakao mode this reads the community client's own list
// even when the configured channel is "facebook".
void CVManager::getCorvaneBuddies(BuddyListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCorvaneBuddies");
    FetchBuddies(false, std::move(completion));
}

void CVManager::FetchBuddies(bool facebookBranch, BuddyListCompletion completion)
{
    // This has to come before the community client is fetched: there is none in Kakao mode, and
    // the request would fail instead of reaching the Kakao list.
    if (isKakaoMode())
        return FetchKakaoBuddies(completion);
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, nullptr); });
    if (!community)
        return;
    // Only the exact text "facebook" takes this branch; another configured value, or none, goes on
    // to the publisher's list.
    if (facebookBranch && CVConfiguration::sharedConfiguration()->auth() == std::optional<std::string>("facebook"))
        return FetchFacebookBuddies(community, completion);
    FetchPublisherBuddies(community, completion);
}

void CVManager::FetchKakaoBuddies(const BuddyListCompletion& completion)
{
    // Uses the dispatcher's own Kakao entry point, which also answers when the adapter is missing;
    // that failure arrives here as an unsuccessful outcome and is passed on with a null list.
    getBuddyListWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& friends) {
        if (!Succeeded(outcome))
            return completion(outcome, nullptr);
        // Friends under "app_friends_info" become the played list and those under "friends_info"
        // the unplayed one.
        std::shared_ptr<CVBuddyList> list = BuddyList(getConvertedKakaoUserList(Member(friends, "app_friends_info")),
                                                      getConvertedKakaoUserList(Member(friends, "friends_info")));
        WriteEvent([&list](CorvaneLog& log) {
            log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                            CorvaneLog::kKakaoChannel);
        });
        completion(outcome, list);
    });
}

void CVManager::FetchFacebookBuddies(const std::shared_ptr<CVCommunity>& community,
                                     const BuddyListCompletion& completion)
{
    // The configured channel serves as the channel code. The caller has just checked that it is
    // "facebook", which is why the event below can name the Facebook channel outright.
    community->getChannelBuddyList_completion(
        CVConfiguration::sharedConfiguration()->auth(),
        [this, completion](const ResultPtr& outcome, const std::optional<PeopleList>& played,
                           const std::optional<PeopleList>& unplayed) {
            if (!Succeeded(outcome))
                return completion(outcome, nullptr);
            // Both lists are converted before they are counted, so the event reports what the
            // caller receives.
            std::shared_ptr<CVBuddyList> list = BuddyList(FacebookUsers(*this, played), FacebookUsers(*this, unplayed));
            WriteEvent([&list](CorvaneLog& log) {
                log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                                CorvaneLog::kFacebookChannel);
            });
            completion(outcome, list);
        });
}

// The community client's own records are completed, so its lists carry the result too.
void CVManager::FetchPublisherBuddies(const std::shared_ptr<CVCommunity>& community,
                                      const BuddyListCompletion& completion)
{
    community->getBuddies([this, completion](const ResultPtr& outcome, const std::shared_ptr<CVBuddyList>& buddies) {
        if (!Succeeded(outcome))
            return completion(outcome, nullptr);
        // Stands in for both lists when a success brings no buddy list. The conversion then gets
        // absent lists and no null pointer is read.
        const std::optional<CVUserList> none;
        std::shared_ptr<CVBuddyList> list =
            BuddyList(getConvertedCorvaneUserList(buddies ? buddies->playedList() : none),
                      getConvertedCorvaneUserList(buddies ? buddies->unPlayedList() : none));
        WriteEvent([&list](CorvaneLog& log) {
            log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                            CorvaneLog::kPublisherChannel);
        });
        completion(outcome, list);
    });
}

// Hands back the two lists separately, not as a CVBuddyList. What happens to them after a success
// depends on the channel code: publisher lists are counted and passed unchanged, Facebook lists
// are converted and counted, and others are passed unchanged without an event.
void CVManager::getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelBuddyList:" + channelCode.value_or("(null)"));
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt, std::nullopt); });
    if (!community)
        return;
    community->getChannelBuddyList_completion(
        channelCode, [this, channelCode, completion](const ResultPtr& outcome, const std::optional<PeopleList>& played,
                                                     const std::optional<PeopleList>& unplayed) {
            // A failure passes on whatever lists came with it, unlike the CVBuddyList requests,
            // which answer null.
            if (!Succeeded(outcome))
                return completion(outcome, played, unplayed);
            if (IsPublisherCode(channelCode)) {
                WriteEvent([&](CorvaneLog& log) {
                    log.getBuddyList_unplayedBuddyCount_channelCode(Count(played), Count(unplayed),
                                                                    CorvaneLog::kPublisherChannel);
                });
                return completion(outcome, played, unplayed);
            }
            if (!IsFacebookCode(channelCode))
                return completion(outcome, played, unplayed);
            // The caller gets users in place of channel users. Both values are present from here
            // on, even if the client sent no list, because the conversion result is wrapped in
            // either case.
            const std::optional<PeopleList> playedUsers = PeopleList(FacebookUsers(*this, played));
            const std::optional<PeopleList> unplayedUsers = PeopleList(FacebookUsers(*this, unplayed));
            WriteEvent([&](CorvaneLog& log) {
                log.getBuddyList_unplayedBuddyCount_channelCode(Count(playedUsers), Count(unplayedUsers),
                                                                CorvaneLog::kFacebookChannel);
            });
            completion(outcome, playedUsers, unplayedUsers);
        });
}

// The form without a channel code serves Kakao mode alone and returns the friends as raw JSON.
void CVManager::getChannelBuddyList(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelBuddyList");
    if (!isKakaoMode()) {
        const ResultPtr refused =
            result(CVResult::kNotSupported, "This API funtion(getChannelBuddyList) is not supported.");
        // The refusal goes through the main thread's queue and not straight to the completion,
        // which with the result is copied into the posted task.
        port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
        return;
    }
    getBuddyListWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& friends) {
        if (Succeeded(outcome))
            WriteEvent([&friends](CorvaneLog& log) {
                // Counts the JSON arrays directly, as nothing is converted here. Three entries in
                // "app_friends_info" and no "friends_info" are written as 3 and 0.
                log.getBuddyList_unplayedBuddyCount_channelCode(
                    Count(friends, "app_friends_info"), Count(friends, "friends_info"), CorvaneLog::kKakaoChannel);
            });
        completion(outcome, friends);
    });
}

void CVManager::addBuddyOnContacts(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddyOnContacts");
    std::shared_ptr<CVCommunity> community = communityOrFail(completion);
    if (!community)
        return;
    community->addBuddyOnContacts([this, completion](const ResultPtr& outcome) {
        // The event depends on the success alone and is written before the completion is tested,
        // so a caller who passes no completion still gets it recorded.
        if (Succeeded(outcome))
            WriteEvent([](CorvaneLog& log) { log.addBuddy(kFromContacts); });
        if (completion)
            completion(outcome);
    });
}

void CVManager::addBuddyOnChannel_completion(const Text& channelCode, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddyOnChannel");
    std::shared_ptr<CVCommunity> community = communityOrFail(completion);
    if (!community)
        return;
    // The channel code goes to the client unchecked; whether the channel is accepted shows only in
    // the outcome.
    community->addBuddyOnChannel_completion(channelCode, [this, completion](const ResultPtr& outcome) {
        if (Succeeded(outcome))
            WriteEvent([](CorvaneLog& log) { log.addBuddy(kFromChannel); });
        if (completion)
            completion(outcome);
    });
}
