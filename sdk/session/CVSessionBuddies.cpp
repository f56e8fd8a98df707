// The dispatcher's buddy lists, split into buddies who play the game and those who do
// not, read from the configured channel or a given one, and the buddy additions from the
// address book or a channel; a success writes the list's or the addition's account event.
// The community service's buddy operations as dispatcher results: code 0 answers 0
// "Success" with the value, -1 (the request did not reach the service) 65539 "Network
// unavailable", any other code 65538 "Community error code: <code>"; a failure passes
// none, 0 or false. None of them writes an account event.
#include "sdk/session/CVSessionBuddies.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/account/CVSign.h"
#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

namespace {

// Passed to CorvaneLog::addBuddy so that the event tells an address-book addition (1) from a
// channel addition (2).
constexpr int32_t kFromContacts = 1;
constexpr int32_t kFromChannel = 2;

// An absent list counts as 0, so an event can be written without testing the list first.
int32_t Count(const std::optional<CVUserList>& users)
{
    return users ? static_cast<int32_t>(users->size()) : 0;
}

// PeopleList is a variant of list types, so the size is taken through std::visit, which works for
// whichever type is held; an absent value is 0.
int32_t Count(const std::optional<CVManager::PeopleList>& people)
{
    if (!people)
        return 0;
    return static_cast<int32_t>(std::visit([](const auto& list) { return list.size(); }, *people));
}

using CVJson::Member;

// Counts straight from a raw reply without converting it to users. A member that is not an array
// counts as 0.
int32_t Count(const Json::Value& dictionary, const char* key)
{
    const Json::Value& list = Member(dictionary, key);
    return list.isArray() ? static_cast<int32_t>(list.size()) : 0;
}

// The channel goes by two spellings, and both must match exactly. An absent code equals neither,
// because an empty optional differs from one that holds text.
bool IsFacebookCode(const CVManager::Text& code)
{
    return code == std::optional<std::string>("facebook") || code == std::optional<std::string>("1");
}

// Facebook friends as users; a list that already holds users stays as it is.
CVUserList FacebookUsers(const CVManager& manager, const std::optional<CVManager::PeopleList>& people)
{
    if (people && std::holds_alternative<CVUserList>(*people))
        return std::get<CVUserList>(*people);
    // A missing list still goes through the manager's converter, so what stands for no friends is
    // decided there and not here.
    if (!people)
        return manager.getConvertedFacebookUserList(std::nullopt);
    // std::get throws if the variant holds another type, so a further list type added to
    // PeopleList would need its own branch above.
    return manager.getConvertedFacebookUserList(std::get<CVChannelUserList>(*people));
}

// Builds a new record for the caller, so the converted lists are not written back into a record
// that the community client handed over.
std::shared_ptr<CVBuddyList> BuddyList(const std::optional<CVUserList>& played,
                                       const std::optional<CVUserList>& unplayed)
{
    auto list = std::make_shared<CVBuddyList>();
    list->setPlayedList(played);
    list->setUnPlayedList(unplayed);
    return list;
}

// Used by the adapters below and the direct calls further down, so the code to result mapping
// lives in one place. The two special codes are tested first; a code of 500, for example, falls
// through to kRequestFailed with the text "Community error code: 500".
CVManager::ResultPtr CommunityResult(int32_t code)
{
    if (code == 0)
        return CVManager::result(CVResult::kSuccess, "Success");
    if (code == CVCommunity::kConnectionFailed)
        return CVManager::result(CVResult::kNetworkUnavailable, "Network unavailable");
    return CVManager::result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code));
}

// The completion is captured by value because the answer may arrive after the calling method has
// returned. A list that comes with a non-zero code is dropped.
CVCommunity::BuddiesCompletion Buddies(const CVManager::UserListCompletion& completion)
{
    return [completion](int32_t code, const std::optional<CVUserList>& buddies) {
        completion(CommunityResult(code), code == 0 ? buddies : std::nullopt);
    };
}

// False alone does not tell a refusal from a failure, so callers must read the result too: (0,
// true) gives success and true, (0, false) gives success and false, (500, true) gives a failure
// and false.
CVCommunity::FlagCompletion Flag(const CVManager::FlagCompletion& completion)
{
    return [completion](int32_t code, bool flag) { completion(CommunityResult(code), code == 0 && flag); };
}

// The new entry's sequence as text.
CVCommunity::SequenceCompletion Sequence(const CVManager::ValueCompletion& completion)
{
    // A success whose sequence has no text form is still reported as a success, but with a JSON
    // null, so callers cannot count on a string there.
    return [completion](int32_t code, const Json::Value& sequence) {
        const CVManager::Text text = code == 0 ? Custom::textForm(sequence) : std::nullopt;
        completion(CommunityResult(code), text ? Json::Value(*text) : Json::Value());
    };
}

// Unlike Sequence, this hands the JSON on unchanged, whatever its type; only a non-zero code
// replaces it with null.
CVCommunity::ObjectCompletion Reply(const CVManager::ValueCompletion& completion)
{
    return [completion](int32_t code, const Json::Value& reply) {
        completion(CommunityResult(code), code == 0 ? reply : Json::Value());
    };
}

// communityOrFail and signOrFail take a handler with only a result. This and the two helpers below
// widen that to the caller's signature, filling in the same empty value that a failed request
// gives.
CVManager::Completion ValueFailure(const CVManager::ValueCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, Json::Value()); };
}

CVManager::Completion ListFailure(const CVManager::UserListCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, std::nullopt); };
}

CVManager::Completion FlagFailure(const CVManager::FlagCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, false); };
}

} // namespace

// Both references are kept, and the callbacks below reach them through this, so the manager, the
// state and this object must outlive any request still in progress.
CVSessionBuddies::CVSessionBuddies(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

void CVSessionBuddies::getBuddies(BuddyListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddies");
    // True lets the configured sign-in channel pick the Facebook list; getCorvaneBuddies passes
    // false and so skips that choice.
    FetchBuddies(true, std::move(completion));
}

void CVSessionBuddies::getCorvaneBuddies(BuddyListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCorvaneBuddies");
    FetchBuddies(false, std::move(completion));
}

// Picks one of three sources, in order: Kakao, Facebook, then the publisher's own service. With
// auth set to "facebook", getBuddies reads Facebook while getCorvaneBuddies reads the publisher
// list; in Kakao mode both read Kakao.
void CVSessionBuddies::FetchBuddies(bool facebookBranch, BuddyListCompletion completion)
{
    // Tested before the community client is asked for, because the Kakao list comes through the
    // manager and must work without that client.
    if (m_manager.isKakaoMode())
        return FetchKakaoBuddies(completion);
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, nullptr); });
    // The handler passed above carries the failure to the caller, so nothing more is reported
    // here.
    if (!community)
        return;
    if (facebookBranch && CVConfiguration::sharedConfiguration()->auth() == std::optional<std::string>("facebook"))
        return FetchFacebookBuddies(community, completion);
    FetchPublisherBuddies(community, completion);
}

// The reply is one dictionary with two lists: app_friends_info becomes the played list and
// friends_info the unplayed one. Swapping the two keys would swap the groups in both the answer
// and the event.
void CVSessionBuddies::FetchKakaoBuddies(const BuddyListCompletion& completion)
{
    m_manager.getBuddyListWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& friends) {
        if (!Succeeded(outcome))
            return completion(outcome, nullptr);
        std::shared_ptr<CVBuddyList> list =
            BuddyList(m_manager.getConvertedKakaoUserList(Member(friends, "app_friends_info")),
                      m_manager.getConvertedKakaoUserList(Member(friends, "friends_info")));
        // The counts are taken after conversion, so they match the lists the caller receives. The
        // callable borrows the local list by reference and so relies on WriteEvent running it
        // before returning.
        m_state.WriteEvent([&list](CorvaneLog& log) {
            log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                            CorvaneLog::kKakaoChannel);
        });
        completion(outcome, list);
    });
}

// Reached only when the configured auth is "facebook", so the auth value can serve as the channel
// code. The answer may hold channel friends or users, and FacebookUsers brings both to users.
void CVSessionBuddies::FetchFacebookBuddies(const std::shared_ptr<CVCommunity>& community,
                                            const BuddyListCompletion& completion)
{
    community->getChannelBuddyList_completion(
        CVConfiguration::sharedConfiguration()->auth(),
        [this, completion](const ResultPtr& outcome, const std::optional<PeopleList>& played,
                           const std::optional<PeopleList>& unplayed) {
            // A failure passes a null record and writes no event, so callers must check the result
            // before using the list.
            if (!Succeeded(outcome))
                return completion(outcome, nullptr);
            std::shared_ptr<CVBuddyList> list =
                BuddyList(FacebookUsers(m_manager, played), FacebookUsers(m_manager, unplayed));
            m_state.WriteEvent([&list](CorvaneLog& log) {
                log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                                CorvaneLog::kFacebookChannel);
            });
            completion(outcome, list);
        });
}

// The community client's own records are completed, so its lists carry the result too.
void CVSessionBuddies::FetchPublisherBuddies(const std::shared_ptr<CVCommunity>& community,
                                             const BuddyListCompletion& completion)
{
    // A success may come without a record, so the pointer is tested before each list is read.
    community->getBuddies([this, completion](const ResultPtr& outcome, const std::shared_ptr<CVBuddyList>& buddies) {
        if (!Succeeded(outcome))
            return completion(outcome, nullptr);
        // Stands in for both lists when there is no record; the converter then runs on an absent
        // list and the caller still gets a CVBuddyList.
        const std::optional<CVUserList> none;
        std::shared_ptr<CVBuddyList> list =
            BuddyList(m_manager.getConvertedCorvaneUserList(buddies ? buddies->playedList() : none),
                      m_manager.getConvertedCorvaneUserList(buddies ? buddies->unPlayedList() : none));
        m_state.WriteEvent([&list](CorvaneLog& log) {
            log.getBuddyList_unplayedBuddyCount_channelCode(Count(list->playedList()), Count(list->unPlayedList()),
                                                            CorvaneLog::kPublisherChannel);
        });
        completion(outcome, list);
    });
}

// Treats the answer by channel code. A publisher code writes the event and passes the lists as
// received; "facebook" or "1" converts them to users first; any other code passes them through
// with no event.
void CVSessionBuddies::getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelBuddyList:" + channelCode.value_or("(null)"));
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(
        [completion](const ResultPtr& missing) { completion(missing, std::nullopt, std::nullopt); });
    if (!community)
        return;
    community->getChannelBuddyList_completion(
        channelCode, [this, channelCode, completion](const ResultPtr& outcome, const std::optional<PeopleList>& played,
                                                     const std::optional<PeopleList>& unplayed) {
            // Here a failure hands on whatever lists came with it, where the getBuddies paths
            // replace them with null.
            if (!Succeeded(outcome))
                return completion(outcome, played, unplayed);
            if (IsPublisherCode(channelCode)) {
                m_state.WriteEvent([&](CorvaneLog& log) {
                    log.getBuddyList_unplayedBuddyCount_channelCode(Count(played), Count(unplayed),
                                                                    CorvaneLog::kPublisherChannel);
                });
                return completion(outcome, played, unplayed);
            }
            // An event needs a channel constant, and only the publisher and Facebook branches
            // supply one.
            if (!IsFacebookCode(channelCode))
                return completion(outcome, played, unplayed);
            // FacebookUsers returns a list even for absent input, so after this step both
            // optionals are set. The explicit PeopleList puts the users into the variant that the
            // completion expects.
            const std::optional<PeopleList> playedUsers = PeopleList(FacebookUsers(m_manager, played));
            const std::optional<PeopleList> unplayedUsers = PeopleList(FacebookUsers(m_manager, unplayed));
            m_state.WriteEvent([&](CorvaneLog& log) {
                log.getBuddyList_unplayedBuddyCount_channelCode(Count(playedUsers), Count(unplayedUsers),
                                                                CorvaneLog::kFacebookChannel);
            });
            completion(outcome, playedUsers, unplayedUsers);
        });
}

// Gives the raw Kakao dictionary rather than user records, which is why the event counts are read
// from its two arrays by key.
void CVSessionBuddies::getChannelBuddyList(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getChannelBuddyList");
    if (!m_manager.isKakaoMode()) {
        const ResultPtr refused =
            CVManager::result(CVResult::kNotSupported, "This API funtion(getChannelBuddyList) is not supported.");
        // The refusal is posted to the main-thread queue instead of being called from inside this
        // method. Both values are captured by copy because the locals may be gone when the job
        // runs.
        port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
        return;
    }
    m_manager.getBuddyListWithKakao([this, completion](const ResultPtr& outcome, const Json::Value& friends) {
        if (Succeeded(outcome))
            m_state.WriteEvent([&friends](CorvaneLog& log) {
                log.getBuddyList_unplayedBuddyCount_channelCode(
                    Count(friends, "app_friends_info"), Count(friends, "friends_info"), CorvaneLog::kKakaoChannel);
            });
        // Called on success and failure alike, with the dictionary as received; only the event
        // depends on the result.
        completion(outcome, friends);
    });
}

void CVSessionBuddies::addBuddyOnContacts(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddyOnContacts");
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(completion);
    if (!community)
        return;
    community->addBuddyOnContacts([this, completion](const ResultPtr& outcome) {
        // The event does not depend on the completion: an addition that succeeds is logged even if
        // the caller passed an empty one.
        if (Succeeded(outcome))
            m_state.WriteEvent([](CorvaneLog& log) { log.addBuddy(kFromContacts); });
        if (completion)
            completion(outcome);
    });
}

// Follows the same steps as addBuddyOnContacts, but the event carries kFromChannel. The channel
// code goes to the client unchanged and is not part of the event.
void CVSessionBuddies::addBuddyOnChannel_completion(const Text& channelCode, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddyOnChannel");
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(completion);
    if (!community)
        return;
    community->addBuddyOnChannel_completion(channelCode, [this, completion](const ResultPtr& outcome) {
        if (Succeeded(outcome))
            m_state.WriteEvent([](CorvaneLog& log) { log.addBuddy(kFromChannel); });
        if (completion)
            completion(outcome);
    });
}

// A failure and an empty buddy list both give 0, so the result has to be read as well: code 0 with
// 12 gives success and 12, code 500 with 12 gives a failure and 0. The completion is called
// without a test and must not be empty.
void CVSessionBuddies::getBuddyCount(CountCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyCount");
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, 0); });
    if (community)
        community->getBuddyCount(
            [completion](int32_t code, int32_t count) { completion(CommunityResult(code), code == 0 ? count : 0); });
}

// Answers with user keys, not user records, so it has its own lambda in place of Buddies.
void CVSessionBuddies::getPlayBuddyList(KeysCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPlayBuddyList");
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    if (community)
        community->getPlayBuddyList([completion](int32_t code, const std::optional<std::vector<std::string>>& keys) {
            completion(CommunityResult(code), code == 0 ? keys : std::nullopt);
        });
}

// This and the next two methods differ only in the client operation they start. ListFailure covers
// a missing client and Buddies a failed request, so both reach the caller as a failure with no
// list.
void CVSessionBuddies::getBlockBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBlockBuddyList");
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ListFailure(completion)))
        community->getBlockBuddyList(Buddies(completion));
}

void CVSessionBuddies::getBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyList");
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ListFailure(completion)))
        community->getBuddyList(Buddies(completion));
}

void CVSessionBuddies::getDeletedBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getDeletedBuddyList");
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ListFailure(completion)))
        community->getDeletedBuddyList(Buddies(completion));
}

void CVSessionBuddies::addBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddy");
    // The client's addBuddy operation takes the key as JSON, hence the wrapping; the block and
    // delete operations take plain text.
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ValueFailure(completion)))
        community->addBuddy_completion(Json::Value(userKey), Sequence(completion));
}

void CVSessionBuddies::deleteBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "deleteBuddy");
    // The flag is the service's own answer, so a request that succeeded can still report false.
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(FlagFailure(completion)))
        community->deleteBuddy_completion(userKey, Flag(completion));
}

void CVSessionBuddies::addBlockBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBlockBuddy");
    // Like addBuddy, the answer is the new entry's sequence as text, not a flag.
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ValueFailure(completion)))
        community->addBlockBuddy_completion(userKey, Sequence(completion));
}

void CVSessionBuddies::deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "deleteBlockBuddy");
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(FlagFailure(completion)))
        community->deleteBlockBuddy_completion(userKey, Flag(completion));
}

void CVSessionBuddies::getPlayGamesOfBuddy_completion(const Text& serviceCode, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPlayGamesOfBuddy");
    // The service code may be absent and is passed on as it is.
    if (std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(ValueFailure(completion)))
        community->getPlayGamesOfBuddy_completion(serviceCode, Reply(completion));
}

// Goes through the sign-in engine, not the community client, yet shares the Reply adapter. A
// failure code from the engine is therefore also worded as "Community error code: <code>".
void CVSessionBuddies::getLastLoginOfBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getLastLoginOfBuddy");
    if (std::shared_ptr<CVSign> sign = m_manager.signOrFail(ValueFailure(completion)))
        sign->getLastLoginOfBuddy_completion(userKey, Reply(completion));
}

void CVSessionBuddies::setActivate_completion(bool activate, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, std::string("setActivate:") + (activate ? "YES" : "NO"));
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(completion);
    if (!community)
        return;
    // An empty completion is allowed here: the request is still sent and its outcome is dropped.
    community->setActivate_completion(activate, [completion](int32_t code) {
        if (completion)
            completion(CommunityResult(code));
    });
}

// Answers at once and has no completion to carry a failure, so it reads the client from the state
// instead of using communityOrFail. Without a client it returns null, which callers must test for.
std::shared_ptr<std::map<std::string, std::string>> CVSessionBuddies::getBuddiesPhoneNumber()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddiesPhoneNumber");
    return m_state.community ? m_state.community->getBuddiesPhoneNumber() : nullptr;
}
