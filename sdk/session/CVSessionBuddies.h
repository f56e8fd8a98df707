/*
 * Answers buddy requests by handing them to a service client and turning the client's reply into a
 * result and a value. A typical call asks the manager for the client, stops with a failure if
 * there is none, and otherwise passes the outcome to the completion when it arrives. The list
 * readers and the address-book or channel additions also write an account event through the shared
 * session state on success. The class keeps nothing between calls except its two references, so
 * requests do not depend on each other's order.
 */
#pragma once
// The dispatcher's buddies: the lists split by who plays the game, the additions from the
// address book or a channel, and the community service's buddy operations.

#include "sdk/session/CVManager.h"

class CVSessionBuddies {
  public:
    using PeopleList = CVManager::PeopleList;
    using ResultPtr = CVManager::ResultPtr;
    using Text = CVManager::Text;
    using Completion = CVManager::Completion;
    using KakaoDictionaryCompletion = CVManager::KakaoDictionaryCompletion;
    using CountCompletion = CVManager::CountCompletion;
    using FlagCompletion = CVManager::FlagCompletion;
    using UserListCompletion = CVManager::UserListCompletion;
    using BuddyListCompletion = CVManager::BuddyListCompletion;
    using ChannelBuddiesCompletion = CVManager::ChannelBuddiesCompletion;
    using KeysCompletion = CVManager::KeysCompletion;
    using ValueCompletion = CVManager::ValueCompletion;

    CVSessionBuddies(CVManager& manager, CVSessionState& state);

    void getBuddies(BuddyListCompletion completion);
    void getCorvaneBuddies(BuddyListCompletion completion);
    // The lists may hold channel friends or users depending on the channel, so callers must check
    // which type the variant holds.
    void getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion);
    // Works in Kakao mode only; otherwise it answers kNotSupported.
    void getChannelBuddyList(KakaoDictionaryCompletion completion);
    void addBuddyOnContacts(Completion completion);
    void addBuddyOnChannel_completion(const Text& channelCode, Completion completion);
    void getBuddyCount(CountCompletion completion);
    void getPlayBuddyList(KeysCompletion completion);
    void getBlockBuddyList(UserListCompletion completion);
    void getBuddyList(UserListCompletion completion);
    void getDeletedBuddyList(UserListCompletion completion);
    void addBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void deleteBuddy_completion(const std::string& userKey, FlagCompletion completion);
    void addBlockBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion);
    void getPlayGamesOfBuddy_completion(const Text& serviceCode, ValueCompletion completion);
    void getLastLoginOfBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void setActivate_completion(bool activate, Completion completion);
    // Returns directly rather than through a completion, and may be null.
    std::shared_ptr<std::map<std::string, std::string>> getBuddiesPhoneNumber();

  private:
    // The flag only permits the Facebook source; the configured auth must name it as well.
    void FetchBuddies(bool facebookBranch, BuddyListCompletion completion);
    void FetchKakaoBuddies(const BuddyListCompletion& completion);
    void FetchFacebookBuddies(const std::shared_ptr<CVCommunity>& community, const BuddyListCompletion& completion);
    void FetchPublisherBuddies(const std::shared_ptr<CVCommunity>& community, const BuddyListCompletion& completion);

    // Held by reference, not owned; callbacks use both after the starting call has returned.
    CVManager& m_manager;
    CVSessionState& m_state;
};
