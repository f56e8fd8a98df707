/*
 * Checks the invite list, which is the phone book without the contacts whose numbers belong to
 * saved buddies who play this game. Each test sets up the scripted book, the saved contacts and
 * the fake service's play list, then compares the names left over. Numbers are matched on their
 * reversed, shortened form, which the last test checks directly. A client keeps the contacts it
 * has loaded, so a test that changes the save also needs a new client.
 */
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVDataManager.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/standins/ContactsScript.h"
#include "tests/support/net/publisher/FakeCommunityService.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

using communitytest::Outcome;
using communitytest::Parsed;
using communitytest::Recorded;
using testsupport::ContactsScript;

using InviteDone = Recorded<CVCommunity::InviteCompletion>;

// The entries' names joined with ",", or "(absent)".
std::string Names(const Json::Value& entries)
{
    // Null means that no list was handed over, which must stay distinct from a list without
    // entries; the latter gives an empty string.
    if (entries.isNull())
        return "(absent)";
    // A contact without a name shows up as a trailing comma, as in "Ann Lee,Cy Park,". In first
    // place it would leave no trace, because the separator depends on the text gathered so far.
    std::string names;
    for (const Json::Value& entry : entries)
        names += (names.empty() ? "" : ",") + entry["name"].asString();
    return names;
}

class CVInviteList : public communitytest::CommunityTest {
  protected:
    // Returns the recorder once the completion has run, so callers can read both the result and
    // the list.
    InviteDone Invite()
    {
        InviteDone done;
        m_client->getInviteListFromPhoneBook(done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // Saved buddies (key to number) of whom those listed play this game.
    void SaveBuddies(const Json::Value& contacts, const std::vector<std::string>& players)
    {
        // The save must be written before the client is replaced at the end. The old client would
        // go on using the contacts it had already loaded.
        CVDataManager::get()->saveFile_data("contacts", contacts);
        Json::Value playList(Json::arrayValue);
        for (const std::string& player : players)
            playList.append(Parsed("{\"cn\": \"" + player + "\"}"));
        m_publisher.Community().SetPlayBuddies(playList);
        m_client = Client();
    }

    ContactsScript m_contacts{m_roots.Base()};
    std::shared_ptr<CVCommunity> m_client = Client();
};

TEST_F(CVInviteList, NumbersAgreeingInTheirLastTenCharactersMatchWhateverStandsBefore)
{
    // Both sides lose their punctuation and are compared by their last ten characters:
    // "821012345678" and "010-1234-5678" both come down to "1012345678". A different last digit
    // keeps the contact on the list, and an empty saved number matches nobody. "Other" has only
    // four digits and stays in every row.
    const struct {
        const char* saved;
        ContactsScript::Phone contact;
        const char* remaining;
    } cases[] = {
        {"821012345678", {"mobile", "010-1234-5678"}, "Other"},
        {"01012345678", {"mobile", "+82 10 1234 5678"}, "Other"},
        {"1012345678", {"iPhone", "010 1234 5678"}, "Other"},
        {"+82-10-1234-5678", {"mobile", "01012345678"}, "Other"},
        {"01012345679", {"mobile", "010-1234-5678"}, "Target,Other"},
        {"", {"mobile", "010-1234-5678"}, "Target,Other"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.saved) + " " + row.contact.second);
        Json::Value saved(Json::objectValue);
        saved["1001"] = row.saved;
        SaveBuddies(saved, {"1001"});
        m_contacts.WritePeople({{std::string("Target"), {row.contact}}, {std::string("Other"), {{"mobile", "0109"}}}});
        InviteDone done = Invite();
        EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
        EXPECT_EQ(row.remaining, Names(done.Arg<1>()));
    }
}

TEST_F(CVInviteList, EveryMatchingContactGoesAndTheRestAreStillExamined)
{
    SaveBuddies(Parsed(R"({"1001": "01011112222", "1002": "01033334444"})"), {"1001", "1002"});
    // A and B share one buddy's number, so the search must not stop at the first match. D follows
    // the unmatched C and must still be removed. E has only a home number and never becomes an
    // entry.
    m_contacts.WritePeople({{std::string("A"), {{"mobile", "010-1111-2222"}}},
                            {std::string("B"), {{"iPhone", "+82 10 1111 2222"}}},
                            {std::string("C"), {{"mobile", "010-5555-6666"}}},
                            {std::string("D"), {{"mobile", "010-3333-4444"}}},
                            {std::string("E"), {{"home", "010-7777-8888"}}}});
    InviteDone done = Invite();
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    EXPECT_EQ("C", Names(done.Arg<1>()));
}

TEST_F(CVInviteList, OnlyBuddiesWhoPlayTakeTheirContactsOffTheList)
{
    m_contacts.WritePeople(ContactsScript::Assorted());
    EXPECT_EQ("Ann Lee,Cy Park,", Names(Invite().Arg<1>())); // nothing saved: every contact

    // Both numbers are saved, but only 1002 plays. The nameless contact with that number goes, and
    // Ann Lee stays although 1001 is a saved buddy.
    SaveBuddies(Parsed(R"({"1001": "821012345678", "1002": "01066667777"})"), {"1002"});
    EXPECT_EQ("Ann Lee,Cy Park", Names(Invite().Arg<1>()));

    SaveBuddies(Parsed(R"({"1001": "821012345678", "1002": "01066667777"})"), {"1001", "1002"});
    // Both buddies play according to the service, but this queued reply carries a code and no
    // list, so nobody is taken off.
    m_publisher.QueueReply("GET", "/community/v2-3/buddies/play-games", Enciphered(R"({"code":4})"));
    EXPECT_EQ("Ann Lee,Cy Park,", Names(Invite().Arg<1>())); // no play list: no player
}

TEST_F(CVInviteList, ARefusedOrEmptyBookGivesNoList)
{
    m_contacts.SetStatus(2);
    InviteDone refused = Invite();
    EXPECT_EQ("65537 readPhoneBook.Fail", Outcome(refused.Arg<0>()));
    EXPECT_EQ("(absent)", Names(refused.Arg<1>()));

    // With access granted, the book is still empty because no contacts were written. That counts
    // as success, yet the list is null and not an empty array.
    m_contacts.SetStatus(3);
    InviteDone empty = Invite();
    EXPECT_EQ("0 Success", Outcome(empty.Arg<0>()));
    EXPECT_EQ("(absent)", Names(empty.Arg<1>()));
    // Covers both calls above: without contacts to filter, the play list is not requested.
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVInviteList, TheSavedContactsAreLoadedOnceAndHandedOutThemselves)
{
    CVDataManager::get()->saveFile_data("contacts", Parsed(R"({"1001": "01012345678"})"));
    std::shared_ptr<CVCommunity::Contacts> first = m_client->getBuddiesPhoneNumber();
    ASSERT_TRUE(first);
    EXPECT_EQ((CVCommunity::Contacts{{"1001", "01012345678"}}), *first);
    (*first)["1002"] = "+82-10-9";
    // The same pointer comes back, so the entry added through it is part of the client's own
    // contacts and appears in the reversed copy below.
    EXPECT_EQ(first, m_client->getBuddiesPhoneNumber());
    // "01012345678" reversed is "87654321010", cut to its first ten characters. "+82-10-9" loses
    // its punctuation, and its five digits are reversed without padding.
    EXPECT_EQ((CVCommunity::Contacts{{"1001", "8765432101"}, {"1002", "90128"}}),
              m_client->getBuddiesPhoneNumberAfterReverse());

    m_client->getSavedContacts(); // a new dictionary from the file
    // The old dictionary is still held by "first", so the new one cannot reuse its address. The
    // entry for 1002 existed only in memory and is gone after the reload.
    EXPECT_NE(first, m_client->getBuddiesPhoneNumber());
    EXPECT_EQ((CVCommunity::Contacts{{"1001", "01012345678"}}), *m_client->getBuddiesPhoneNumber());
}

} // namespace
