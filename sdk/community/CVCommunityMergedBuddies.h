#pragma once
// The community client's chained buddy operations: the merged buddy list, the channel
// buddy list, and adding as buddies everyone the player knows on a channel who is not a
// buddy, deleted or blocked yet. Owned by its client, whose pending requests keep it
// alive. Main thread.

#include "sdk/community/CVCommunity.h"

class CVCommunityMergedBuddies {
  public:
    using BuddyListCompletion = CVCommunity::BuddyListCompletion;
    using ChannelBuddiesCompletion = CVCommunity::ChannelBuddiesCompletion;
    using KeysResultCompletion = CVCommunity::KeysResultCompletion;
    using ResultCompletion = CVCommunity::ResultCompletion;
    using KeyList = CVCommunity::KeyList;
    using PeopleList = CVCommunity::PeopleList;
    using ResultPtr = CVCommunity::ResultPtr;
    using Text = CVCommunity::Text;

    explicit CVCommunityMergedBuddies(CVCommunity& community) : m_community(community) {}

    void getBuddies(BuddyListCompletion completion);
    void getBlockBuddiesOnGetBuddy_completion(const KeyList& playKeys, BuddyListCompletion completion);
    void getAllBuddies_blockBuddyList_completion(const KeyList& playKeys, const KeyList& blockedKeys,
                                                 BuddyListCompletion completion);
    void getChannelBuddyList_completion(const Text& channel, ChannelBuddiesCompletion completion);
    void addBuddyOnChannel_completion(const Text& channel, ResultCompletion completion);
    void getDeletedBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                  ResultCompletion completion);
    void getBlockBuddies_completion(const KeyList& exclusion, ResultCompletion completion);
    void getBlockChannelBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                       ResultCompletion completion);
    void checkingIsInSavedChannel_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                         KeysResultCompletion completion);

  private:
    // The platform users behind the channel keys, looked up in chunks; a failing chunk
    // gives none.
    CVChannelUserList LookUpChannelUsers(const Text& channelCode, const KeyList& channelUserKeys);
    void SplitChannelFriends(CVChannelUserList friends, ChannelBuddiesCompletion completion);

    CVCommunity& m_community;
};
