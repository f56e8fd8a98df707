/*
 * Runs chains of community requests in which the callback of one answer starts the next step. The
 * merged list asks for the play keys, then the blocked buddies, then the buddies, and splits the
 * last by the first two. Adding from a channel gathers an exclusion list from the buddies, the
 * deleted and the blocked, then hands it to the address-book import for the own platform or to a
 * friend lookup for other channels. Keys travel from step to step as arguments, so the object
 * stores nothing about a running chain. A failed list request answers the completion and ends the
 * chain.
 */
#include "sdk/community/CVCommunityMergedBuddies.h"

#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVChannelAccess.h"
#include "sdk/community/CVCommunityReply.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/ChannelCodes.h"
#include "sdk/core/net/CVResult.h"

#include <algorithm>

#include <utility>

namespace {

using CVCommunityReply::Complete;
using CVCommunityReply::FacebookNotOpen;
using CVCommunityReply::Result;
using CVCommunityReply::ResultOfCode;
using CVCommunityReply::Success;

using KeyList = CVCommunity::KeyList;
using Text = CVCommunity::Text;

// Adds the users' platform keys behind those already there, which is how the exclusion list grows
// from step to step. Users without a key are skipped and a missing list adds nothing. A key found
// in two lists is kept twice, which makes no difference to a membership test.
void AppendKeys(KeyList& keys, const std::optional<CVUserList>& users)
{
    if (!users)
        return;
    for (const std::shared_ptr<CVUser>& user : *users)
        if (user->userKey())
            keys.push_back(*user->userKey());
}

// The code of a channel name; "corvanes" also names the own platform here.
Text BuddyListChannelCode(const Text& channel, const Text& code)
{
    // An unset channel compares unequal to the name, so it keeps the code it came with.
    // addBuddyOnChannel_completion does not use this mapping and goes by ChannelCode alone.
    return channel == std::string("corvanes") ? Text(kOwnPlatformChannelCode) : code;
}

} // namespace

// The play keys are fetched first and carried through the next two requests. An absent key list
// counts as empty, so the operation still goes on and puts the unblocked buddies under unplayed.
void CVCommunityMergedBuddies::getBuddies(BuddyListCompletion completion)
{
    // The callback holds this pointer, so the object still exists when the answer comes.
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    m_community.getPlayBuddyList([self, completion](int32_t code, const std::optional<KeyList>& playKeys) {
        if (code != CVResult::kSuccess)
            Complete(completion, ResultOfCode(code), nullptr);
        else
            self->getBlockBuddiesOnGetBuddy_completion(playKeys.value_or(KeyList()), completion);
    });
}

// Fetches the blocked keys that the split needs beside the play keys. A failure ends the whole
// operation, because going on without the blocked list would let blocked buddies into the result.
void CVCommunityMergedBuddies::getBlockBuddiesOnGetBuddy_completion(const KeyList& playKeys,
                                                                    BuddyListCompletion completion)
{
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    m_community.getBlockBuddyList([self, playKeys, completion](int32_t code, const std::optional<CVUserList>& blocked) {
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code), nullptr);
            return;
        }
        KeyList blockedKeys;
        AppendKeys(blockedKeys, blocked);
        self->getAllBuddies_blockBuddyList_completion(playKeys, blockedKeys, completion);
    });
}

// Sorts the buddies into two lists, keeping their order within each. With buddies A, B and C, play
// keys A and C and blocked key C, played is A and unplayed is B: the blocked test comes first, so
// C is dropped although it plays.
void CVCommunityMergedBuddies::getAllBuddies_blockBuddyList_completion(const KeyList& playKeys,
                                                                       const KeyList& blockedKeys,
                                                                       BuddyListCompletion completion)
{
    // No self is captured, because the callback works only with its own copies of the keys and
    // with static helpers.
    m_community.getBuddyList(
        [playKeys, blockedKeys, completion](int32_t code, const std::optional<CVUserList>& buddies) {
            if (code != CVResult::kSuccess) {
                Complete(completion, ResultOfCode(code), nullptr);
                return;
            }
            // Having no buddies is a success with a null list, so a receiver must test the list as
            // well as the result.
            if (!buddies || buddies->empty()) {
                Complete(completion, Result(CVResult::kSuccess, "No buddy list"), nullptr);
                return;
            }
            CVUserList played;
            CVUserList unplayed;
            for (const std::shared_ptr<CVUser>& buddy : *buddies) {
                if (CVCommunity::IsListed(blockedKeys, buddy->userKey()))
                    continue;
                const bool plays = CVCommunity::IsListed(playKeys, buddy->userKey());
                // A buddy without a profile cannot carry the mark, but it is still sorted below,
                // since the split uses plays and not the mark.
                if (buddy->profile())
                    buddy->profile()->setIsAppUser(std::string(plays ? "1" : "0"));
                (plays ? played : unplayed).push_back(buddy);
            }
            auto list = std::make_shared<CVBuddyList>();
            list->setPlayedList(played);
            list->setUnPlayedList(unplayed);
            Complete(completion, Success(), list);
        });
}

// Answers with two lists of people, built from platform users for the own platform and from
// channel users for Facebook. Other channel codes are refused as not supported.
void CVCommunityMergedBuddies::getChannelBuddyList_completion(const Text& channel, ChannelBuddiesCompletion completion)
{
    const Text code = BuddyListChannelCode(channel, CVCommunity::ChannelCode(channel));
    if (CVCommunity::FacebookClosed(channel)) {
        Complete(completion, FacebookNotOpen(), std::nullopt, std::nullopt);
        return;
    }
    if (code == std::string(kOwnPlatformChannelCode)) {
        getBuddies([completion](const ResultPtr& result, const std::shared_ptr<CVBuddyList>& list) {
            if (!result->isSuccess()) {
                Complete(completion, result, std::nullopt, std::nullopt);
                return;
            }
            // Both stay unset when getBuddies succeeds with a null list. The result given on is
            // then a plain success, without the "No buddy list" message.
            std::optional<PeopleList> played;
            std::optional<PeopleList> unplayed;
            if (list && list->playedList())
                played = PeopleList(*list->playedList());
            if (list && list->unPlayedList())
                unplayed = PeopleList(*list->unPlayedList());
            Complete(completion, Success(), played, unplayed);
        });
        return;
    }
    if (code != std::string(kFacebookChannelCode)) {
        Complete(completion, Result(CVResult::kNotSupported, "This Channel Code is not available"), std::nullopt,
                 std::nullopt);
        return;
    }
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    CVChannelAccess::initWithChannelCode(code)->getChannelBuddyList(
        [self, completion](bool success, const std::optional<CVChannelUserList>& friends) {
            // A failed read is reported as not supported, and an empty friend list as a success
            // with both lists unset. Only a list with friends in it goes on to the key lookup.
            if (!success)
                Complete(completion, Result(CVResult::kNotSupported, "Error - Fail to getChannerUser"), std::nullopt,
                         std::nullopt);
            else if (!friends || friends->empty())
                Complete(completion, Result(CVResult::kSuccess, "channel buddies is not founded"), std::nullopt,
                         std::nullopt);
            else
                self->SplitChannelFriends(*friends, completion);
        });
}

// Gives each friend the platform key found for its channel key, then splits the friends
// by their "isAppUser".
void CVCommunityMergedBuddies::SplitChannelFriends(CVChannelUserList friends, ChannelBuddiesCompletion completion)
{
    // A friend without a channel key adds an empty text, so the key list has one entry for each
    // friend.
    KeyList channelKeys;
    for (const std::shared_ptr<CVChannelUser>& friendUser : friends)
        channelKeys.push_back(friendUser->channelUserKey().value_or(""));
    // The vector is a copy but its pointers are shared, so setUserKey changes the same user
    // objects the channel access handed over. Only the first friend with a matching channel key is
    // updated, and a friend the lookup did not return keeps the platform key it had.
    for (const std::shared_ptr<CVChannelUser>& found :
         LookUpChannelUsers(std::string(kFacebookChannelCode), channelKeys)) {
        auto match = std::find_if(friends.begin(), friends.end(), [&found](const std::shared_ptr<CVChannelUser>& user) {
            return user->channelUserKey() == found->channelUserKey();
        });
        if (match != friends.end())
            (*match)->setUserKey(found->userKey());
    }
    CVChannelUserList played;
    CVChannelUserList unplayed;
    for (const std::shared_ptr<CVChannelUser>& friendUser : friends) {
        // The split goes by the friend's own profile, not by whether a platform key was found. A
        // friend with a key but no profile, or with a mark other than "1", counts as unplayed.
        const bool plays = friendUser->profile() && friendUser->profile()->isAppUser() == std::string("1");
        (plays ? played : unplayed).push_back(friendUser);
    }
    Complete(completion, Success(), PeopleList(played), PeopleList(unplayed));
}

// Cuts the keys into consecutive ranges and joins the users found. If the chunk size were 50, 120
// keys would go out as positions 0 to 49, 50 to 99 and 100 to 119. An empty key list sends no
// request and gives an empty result.
CVChannelUserList CVCommunityMergedBuddies::LookUpChannelUsers(const Text& channelCode, const KeyList& channelUserKeys)
{
    CVChannelUserList found;
    for (size_t start = 0; start < channelUserKeys.size(); start += CVCommunity::kChannelLookupChunk) {
        // The minimum keeps the last, shorter range inside the list.
        const size_t end = std::min(channelUserKeys.size(), start + CVCommunity::kChannelLookupChunk);
        const KeyList chunk(channelUserKeys.begin() + start, channelUserKeys.begin() + end);
        // The callback appends to the local found through a reference, so this method depends on
        // the lookup calling back before it returns. Handing over a longer-lived callback here
        // would need storage that outlives the loop.
        m_community.getChannelUserList_userKeyList_completion(
            channelCode, chunk, [&found](const ResultPtr& result, const std::optional<CVChannelUserList>& users) {
                if (result->isSuccess() && users)
                    found.insert(found.end(), users->begin(), users->end());
            });
    }
    return found;
}

// Begins the exclusion with the present buddies; the deleted and the blocked follow in the next
// two steps.
void CVCommunityMergedBuddies::addBuddyOnChannel_completion(const Text& channel, ResultCompletion completion)
{
    const Text code = CVCommunity::ChannelCode(channel);
    if (CVCommunity::FacebookClosed(channel)) {
        Complete(completion, FacebookNotOpen());
        return;
    }
    // Only the own platform leads to the address-book import, so only it has to claim the import.
    // The completion that BeginImport returns replaces the caller's and is passed down the chain.
    // A null one means that an import is running and the failure has been given, so nothing is
    // answered here.
    if (code == std::string(kOwnPlatformChannelCode) &&
        !(completion = m_community.m_contacts->BeginImport(std::move(completion))))
        return;
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    m_community.getBuddyList([self, code, completion](int32_t status, const std::optional<CVUserList>& buddies) {
        if (status != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(status));
            return;
        }
        // A player without buddies still goes on, with an empty exclusion list.
        KeyList exclusion;
        AppendKeys(exclusion, buddies);
        self->getDeletedBuddies_channelCode_completion(exclusion, code, completion);
    });
}

// Adds the deleted buddies to the exclusion, so that people the player has removed are not added
// again, and then picks the route by channel code.
void CVCommunityMergedBuddies::getDeletedBuddies_channelCode_completion(const KeyList& exclusion,
                                                                        const Text& channelCode,
                                                                        ResultCompletion completion)
{
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    // Capturing the const reference by plain copy would give a const member even in a mutable
    // lambda. The init-capture makes a copy that AppendKeys can extend.
    m_community.getDeletedBuddyList([self, exclusion = KeyList(exclusion), channelCode,
                                     completion](int32_t code, const std::optional<CVUserList>& deleted) mutable {
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code));
            return;
        }
        AppendKeys(exclusion, deleted);
        if (channelCode == std::string(kOwnPlatformChannelCode))
            self->getBlockBuddies_completion(exclusion, completion);
        else
            self->getBlockChannelBuddies_channelCode_completion(exclusion, channelCode, completion);
    });
}

// The last exclusion step on the own platform's route. A failure stops here, before the address
// book is read, so no one is added on an incomplete exclusion.
void CVCommunityMergedBuddies::getBlockBuddies_completion(const KeyList& exclusion, ResultCompletion completion)
{
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    m_community.getBlockBuddyList([self, exclusion = KeyList(exclusion),
                                   completion](int32_t code, const std::optional<CVUserList>& blocked) mutable {
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code));
            return;
        }
        AppendKeys(exclusion, blocked);
        // Both calls take the finished exclusion, so they must follow the append. The completion
        // goes only to the address-book read, which therefore decides the outcome of the chain.
        self->m_community.checkingIsInSavedContacts(exclusion);
        self->m_community.readAddressBook_completion(exclusion, completion);
    });
}

// The channel counterpart of getBlockBuddies_completion: it completes the exclusion in the same
// way, then has the channel's friends turned into platform keys and adds the remaining ones in one
// call.
void CVCommunityMergedBuddies::getBlockChannelBuddies_channelCode_completion(const KeyList& exclusion,
                                                                             const Text& channelCode,
                                                                             ResultCompletion completion)
{
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    m_community.getBlockBuddyList([self, exclusion = KeyList(exclusion), channelCode,
                                   completion](int32_t code, const std::optional<CVUserList>& blocked) mutable {
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code));
            return;
        }
        AppendKeys(exclusion, blocked);
        // When no keys remain there is nothing to add, and that counts as a success without an add
        // request. Otherwise the integer code of the add call is turned into the result.
        self->checkingIsInSavedChannel_channelCode_completion(
            exclusion, channelCode, [self, completion](const ResultPtr& result, const std::optional<KeyList>& keys) {
                if (!result->isSuccess())
                    Complete(completion, result);
                else if (!keys || keys->empty())
                    Complete(completion, Success());
                else
                    self->m_community.addBuddyByCnList_completion(
                        *keys, [completion](int32_t added) { Complete(completion, ResultOfCode(added)); });
            });
    });
}

// Turns the channel's friends into the platform keys to add. If friends f1, f2 and f3 are found as
// K1, K2 and a user without a platform key, and K2 is excluded, the answer is K1. An empty answer
// is still a success.
void CVCommunityMergedBuddies::checkingIsInSavedChannel_channelCode_completion(const KeyList& exclusion,
                                                                               const Text& channelCode,
                                                                               KeysResultCompletion completion)
{
    std::shared_ptr<CVCommunityMergedBuddies> self = m_community.KeptAlive(this);
    CVChannelAccess::initWithChannelCode(channelCode)
        ->getChannelBuddyList([self, exclusion, channelCode,
                               completion](bool success, const std::optional<CVChannelUserList>& friends) {
            if (!success) {
                Complete(completion, Result(CVResult::kUnknown, "Error - getChannelBuddyList Fail"), std::nullopt);
                return;
            }
            KeyList channelKeys;
            for (const std::shared_ptr<CVChannelUser>& friendUser : friends.value_or(CVChannelUserList()))
                channelKeys.push_back(friendUser->channelUserKey().value_or(""));
            // A returned user counts only if its channel key was among those asked for and it has
            // a platform key, since platform keys are what the add call is given.
            KeyList found;
            for (const std::shared_ptr<CVChannelUser>& user : self->LookUpChannelUsers(channelCode, channelKeys))
                if (CVCommunity::IsListed(channelKeys, user->channelUserKey()) && user->userKey())
                    found.push_back(*user->userKey());
            // remove_if only moves the kept keys to the front, so erase has to cut off the rest.
            found.erase(
                std::remove_if(found.begin(), found.end(),
                               [&exclusion](const std::string& key) { return CVCommunity::IsListed(exclusion, key); }),
                found.end());
            Complete(completion, Success(), found);
        });
}
