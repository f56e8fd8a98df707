#pragma once
// The community client's address-book part: importing the contacts as buddies in batches
// of phone numbers, the invitation list, and the saved contacts (a buddy's platform key
// to the number it was found by, kept in the save file "contacts"). Owned by its client,
// whose pending requests keep it alive. The people are read on the address book's
// thread; everything else runs on the main thread.

#include "sdk/community/CVCommunity.h"

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

class CVCommunityContacts {
  public:
    using ResultCompletion = CVCommunity::ResultCompletion;
    using InviteCompletion = CVCommunity::InviteCompletion;
    using PhoneBookCompletion = CVCommunity::PhoneBookCompletion;
    using Contacts = CVCommunity::Contacts;
    using KeyList = CVCommunity::KeyList;
    using ResultPtr = CVCommunity::ResultPtr;

    explicit CVCommunityContacts(CVCommunity& community) : m_community(community) {}

    void addBuddyOnContacts(ResultCompletion completion);
    void getInviteListFromPhoneBook(InviteCompletion completion);
    std::shared_ptr<Contacts> getBuddiesPhoneNumber();
    Contacts getBuddiesPhoneNumberAfterReverse();
    void getSavedContacts();
    void checkingIsInSavedContacts(const KeyList& keys);
    void readAddressBook_completion(const KeyList& exclusion, ResultCompletion completion);
    void sendProfilesForNumbers_completion(const KeyList& exclusion, ResultCompletion completion);
    void addBuddyByCnList_allBuddies_completion(const Contacts& found, const KeyList& exclusion,
                                                ResultCompletion completion);
    // The address-book import's completion, or null (the failure given) while one runs.
    ResultCompletion BeginImport(ResultCompletion completion);

    static void readPhoneBook(PhoneBookCompletion completion);
    static Json::Value fetchPeopleInAddressBook(const port::AddressBook& book);
    static Json::Value getContactDataFrom(const port::AddressBookPerson& person);
    static std::string reversedStringFromString(const std::string& text);
    static bool isAccessAddressBook();

  private:
    // Fills the batches with the batch texts of the entries' numbers.
    void BatchNumbers(const Json::Value& entries);
    void RecordFoundUsers(const CVUserList& users, const KeyList& exclusion, Contacts& found);
    void SaveContacts() const;
    void NarrowToPlayers(Contacts& tails, const KeyList& playKeys) const;
    Json::Value WithoutSavedNumbers(const Json::Value& entries, const KeyList& playKeys);

    CVCommunity& m_community;
    // The phone-number batches still to look up, the last one first.
    std::vector<std::string> m_phonesArray;
    std::shared_ptr<Contacts> m_savedContacts;
    bool m_importRunning = false;
};
