// The community service's buddy operations as dispatcher results: code 0 answers 0
// "Success" with the value, -1 (the request did not reach the service) 65539 "Network
// unavailable", any other code 65538 "Community error code: <code>"; a failure passes
// none, 0 or false. None of them writes an account event.
#include "sdk/account/CVSign.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

namespace {

// Bridges buddy requests to the community client, and one to the sign-in engine, by wrapping the
// caller's completion twice. One wrapper gives the answer for a missing component; the other turns
// the service's code and value into a result and a value. Since a request starts only when the
// component was found, just one of the two is put to use. The wrappers hold copies of the
// completion, so they stay valid after the dispatcher's method has returned. CommunityResult is
// the one place where codes become results, which keeps the answers alike across the operations.
CVManager::ResultPtr CommunityResult(int32_t code)
{
    if (code == 0)
        return CVManager::result(CVResult::kSuccess, "Success");
    if (code == CVCommunity::kConnectionFailed)
        return CVManager::result(CVResult::kNetworkUnavailable, "Network unavailable");
    return CVManager::result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code));
}

CVCommunity::BuddiesCompletion Buddies(const CVManager::UserListCompletion& completion)
{
    return [completion](int32_t code, const std::optional<CVUserList>& buddies) {
        // The list is looked at only for code 0; one that arrives with an error is dropped, so a
        // failure never looks like a partial list.
        completion(CommunityResult(code), code == 0 ? buddies : std::nullopt);
    };
}

// Success and flag are separate answers. Code 0 with false gives a successful result and false, so
// a caller has to look at both; code 7 with true gives a failure and false.
CVCommunity::FlagCompletion Flag(const CVManager::FlagCompletion& completion)
{
    return [completion](int32_t code, bool flag) { completion(CommunityResult(code), code == 0 && flag); };
}

// The new entry's sequence as text.
CVCommunity::SequenceCompletion Sequence(const CVManager::ValueCompletion& completion)
{
    return [completion](int32_t code, const Json::Value& sequence) {
        // A failed request is not converted at all. If a successful one has no text form, the
        // result is still a success and the value is JSON null.
        const CVManager::Text text = code == 0 ? Custom::textForm(sequence) : std::nullopt;
        completion(CommunityResult(code), text ? Json::Value(*text) : Json::Value());
    };
}

// Unlike Sequence, passes the service's JSON on unchanged; a failure replaces it with JSON null.
CVCommunity::ObjectCompletion Reply(const CVManager::ValueCompletion& completion)
{
    return [completion](int32_t code, const Json::Value& reply) {
        completion(CommunityResult(code), code == 0 ? reply : Json::Value());
    };
}

// Fits a completion with a value to the one-argument form the component lookup takes. The null
// value is the same one a failed request gives, so callers need not tell the two cases apart by
// the value.
CVManager::Completion ValueFailure(const CVManager::ValueCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, Json::Value()); };
}

// The same fitting for list completions, with an absent list and not an empty one.
CVManager::Completion ListFailure(const CVManager::UserListCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, std::nullopt); };
}

// The same fitting for flag completions, with false.
CVManager::Completion FlagFailure(const CVManager::FlagCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, false); };
}

} // namespace

// A count of 0 is ambiguous by itself: it can mean no buddies, an error or a missing client. The
// result tells them apart.
void CVManager::getBuddyCount(CountCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyCount");
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, 0); });
    if (community)
        community->getBuddyCount(
            [completion](int32_t code, int32_t count) { completion(CommunityResult(code), code == 0 ? count : 0); });
}

// The answer is a list of strings, not of user records, so the list wrappers do not fit and both
// cases are written out here.
void CVManager::getPlayBuddyList(KeysCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPlayBuddyList");
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt); });
    if (community)
        community->getPlayBuddyList([completion](int32_t code, const std::optional<std::vector<std::string>>& keys) {
            completion(CommunityResult(code), code == 0 ? keys : std::nullopt);
        });
}

// The pattern for the list requests: ListFailure answers if the client is missing, otherwise
// Buddies answers when the service does. Both take a copy, so the completion is still usable for
// the second after the first was made.
void CVManager::getBlockBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBlockBuddyList");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ListFailure(completion)))
        community->getBlockBuddyList(Buddies(completion));
}

// Differs from the block list only in the client operation it starts; the records are passed as
// received, without the conversion that FetchBuddies applies.
void CVManager::getBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyList");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ListFailure(completion)))
        community->getBuddyList(Buddies(completion));
}

void CVManager::getDeletedBuddyList(UserListCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getDeletedBuddyList");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ListFailure(completion)))
        community->getDeletedBuddyList(Buddies(completion));
}

void CVManager::addBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBuddy");
    // This client operation takes JSON, so the key is wrapped as one JSON string; the delete and
    // block operations take the plain string.
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ValueFailure(completion)))
        community->addBuddy_completion(Json::Value(userKey), Sequence(completion));
}

void CVManager::deleteBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "deleteBuddy");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(FlagFailure(completion)))
        community->deleteBuddy_completion(userKey, Flag(completion));
}

// Answers with the sequence of the new block entry as text, while removing an entry below answers
// with a flag.
void CVManager::addBlockBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "addBlockBuddy");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ValueFailure(completion)))
        community->addBlockBuddy_completion(userKey, Sequence(completion));
}

void CVManager::deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "deleteBlockBuddy");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(FlagFailure(completion)))
        community->deleteBlockBuddy_completion(userKey, Flag(completion));
}

// The service code is optional and is handed over as it is, absent included.
void CVManager::getPlayGamesOfBuddy_completion(const Text& serviceCode, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPlayGamesOfBuddy");
    if (std::shared_ptr<CVCommunity> community = communityOrFail(ValueFailure(completion)))
        community->getPlayGamesOfBuddy_completion(serviceCode, Reply(completion));
}

// The one request here that goes to the sign-in engine. The engine's answer has the same shape of
// code and JSON, so the community wrappers serve it too, and its errors also read "Community error
// code: ...".
void CVManager::getLastLoginOfBuddy_completion(const std::string& userKey, ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getLastLoginOfBuddy");
    if (std::shared_ptr<CVSign> sign = signOrFail(ValueFailure(completion)))
        sign->getLastLoginOfBuddy_completion(userKey, Reply(completion));
}

void CVManager::setActivate_completion(bool activate, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, std::string("setActivate:") + (activate ? "YES" : "NO"));
    std::shared_ptr<CVCommunity> community = communityOrFail(completion);
    if (!community)
        return;
    community->setActivate_completion(activate, [completion](int32_t code) {
        // The completion may be empty here, so it is tested before the code is turned into a
        // result.
        if (completion)
            completion(CommunityResult(code));
    });
}

// Answers directly, without a completion or a result. Without a community client the pointer is
// null, so the caller must test it before reading the map.
std::shared_ptr<std::map<std::string, std::string>> CVManager::getBuddiesPhoneNumber()
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddiesPhoneNumber");
    return m_community ? m_community->getBuddiesPhoneNumber() : nullptr;
}
