/*
 * Runs the address book import of CVCommunity against a scripted contacts book and a fake
 * community service, then checks the requests sent, the contacts saved and the result reported. An
 * import fetches the buddy lists, reads the book, looks its numbers up in batches, adds found
 * users who are not buddies yet and records their numbers. The helpers filter the fake service's
 * records, which grow over a whole test, so table-driven tests compare against an earlier count. A
 * result is read after waiting for its recorder, except where a test shows that the call ends at
 * once.
 */
#include "port/clients/AddressBook.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/fs/FileSystem.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVDataManager.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/recorders/FileWriteWatch.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ContactsScript.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

using communitytest::kBuddiesPath;
using communitytest::Outcome;
using communitytest::Parsed;
using communitytest::Recorded;
using testsupport::ContactsScript;

using ResultDone = Recorded<CVCommunity::ResultCompletion>;
using PhoneBookDone = Recorded<CVCommunity::PhoneBookCompletion>;

constexpr const char* kProfilesPath = "/profile/v2-2/profiles";

// With no indentation the writer puts everything on one line. Object keys come out sorted, so
// expected strings must list their keys alphabetically, whatever order the tested code set them
// in.
std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Joins the half-open range from "from" up to but not including "to". The comma depends on the
// index and not on the text so far, so empty elements keep their separators.
std::string Joined(const std::vector<std::string>& texts, size_t from, size_t to)
{
    std::string joined;
    for (size_t i = from; i < to; ++i)
        joined += (i == from ? "" : ",") + texts[i];
    return joined;
}

class CVContacts : public communitytest::CommunityTest {
  protected:
    // Starts an import and blocks until its completion has run. The check is an EXPECT because
    // gtest's fatal ASSERT macros cannot be used in a function that returns a value.
    ResultDone Import()
    {
        ResultDone done;
        m_client->addBuddyOnContacts(done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // The deciphered numbers of each phone-number look-up, in order.
    std::vector<std::string> LookedUp() const
    {
        // Comparing rfind from position 0 with 0 is a starts-with test, so profile requests with
        // another leading query parameter are left out. A call without deciphered text still adds
        // a placeholder, which keeps the batch count right and makes the mismatch visible.
        std::vector<std::string> batches;
        for (const testsupport::FakeCommunityCall& call : m_publisher.Community().Calls())
            if (call.request.path == kProfilesPath && call.request.query.rfind("mobileNumbers=", 0) == 0)
                batches.push_back(call.plain.value_or("(undeciphered)"));
        return batches;
    }

    // The deciphered bodies of the requests that add buddies, in the order sent. An empty result
    // proves that no such request was made.
    std::vector<std::string> Adds() const
    {
        std::vector<std::string> bodies;
        for (const testsupport::FakeCommunityCall& call : m_publisher.Community().Calls())
            if (call.request.method == "POST" && call.request.path == kBuddiesPath)
                bodies.push_back(call.plain.value_or("(undeciphered)"));
        return bodies;
    }

    size_t Gets(const std::string& path) const
    {
        size_t count = 0;
        for (const testsupport::FakeRequestRecord& record : m_publisher.Requests())
            count += record.method == "GET" && record.path == path ? 1 : 0;
        return count;
    }

    // Returns the save file's raw text and not its parsed value, so comparing two results also
    // reveals a rewrite that leaves the contacts equal but changes the bytes.
    static std::string SavedFile()
    {
        std::string text;
        testsupport::TestRoots::ReadFile(testsupport::SdkFixtures::SaveFilePath("contacts"), &text);
        return text;
    }

    // Members are initialised in the order declared, after those of the base class, so m_roots is
    // ready for the script and the script is in place before the client is created.
    ContactsScript m_contacts{m_roots.Base()};
    std::shared_ptr<CVCommunity> m_client = Client();
};

TEST_F(CVContacts, OnlyTheLastMobileAndIPhoneNumbersAreKeptNormalised)
{
    using port::PhoneLabel;
    // Spaces, hyphens, plus signs and slashes are dropped, while letters, parentheses and full
    // stops stay: "(010) 2222.3333" becomes "(010)2222.3333" and "a-b+c d" becomes "abcd". A later
    // number with the same label replaces the earlier one, so Di ends with "2". Ed has neither a
    // mobile nor an iPhone number and gives null, not an entry with empty fields.
    const struct {
        port::AddressBookPerson person;
        const char* entry;
    } people[] = {
        {{std::string("Ann"), {{PhoneLabel::Mobile, "+82 10-1234-5678"}}},
         R"({"iphone":"","name":"Ann","phoneNumber":"821012345678"})"},
        {{std::nullopt, {{PhoneLabel::IPhone, "(010) 2222.3333"}}},
         R"({"iphone":"(010)2222.3333","name":"","phoneNumber":""})"},
        {{std::string("Cy"), {{PhoneLabel::Mobile, "010//4444//5555"}, {PhoneLabel::IPhone, "a-b+c d"}}},
         R"({"iphone":"abcd","name":"Cy","phoneNumber":"01044445555"})"},
        {{std::string("Di"), {{PhoneLabel::Mobile, "1"}, {PhoneLabel::Home, "9"}, {PhoneLabel::Mobile, "2"}}},
         R"({"iphone":"","name":"Di","phoneNumber":"2"})"},
        {{std::string("Ed"),
          {{PhoneLabel::Home, "02-555"},
           {PhoneLabel::Work, "02-556"},
           {PhoneLabel::Main, "3"},
           {PhoneLabel::Pager, "4"},
           {PhoneLabel::Fax, "5"}}},
         "null"},
    };
    for (const auto& row : people) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(row.entry, Compact(CVCommunity::getContactDataFrom(row.person)));
    }
    // The reversal works on whole characters. In UTF-8 the accented letter takes two bytes, and
    // reversing byte by byte would leave them in the wrong order.
    const struct {
        const char* text;
        const char* reversed;
    } texts[] = {{"", ""}, {"7", "7"}, {"0101", "1010"}, {"a\u00e9b", "b\u00e9a"}};
    for (const auto& text : texts)
        EXPECT_EQ(text.reversed, CVCommunity::reversedStringFromString(text.text));
}

TEST_F(CVContacts, TheContactsFileIsReadAfterAccessIsGrantedOnTheBooksOwnThread)
{
    m_contacts.WritePeople(ContactsScript::Assorted());
    PhoneBookDone done;
    CVCommunity::readPhoneBook(done.Callback());
    ASSERT_TRUE(done.Wait());
    EXPECT_TRUE(done.Arg<0>());
    // The last contact has no name but does have a mobile number, so it stays in the result with
    // an empty name.
    EXPECT_EQ(R"([{"iphone":"","name":"Ann Lee","phoneNumber":"821012345678"},)"
              R"({"iphone":"01044445555","name":"Cy Park","phoneNumber":"(010)2222.3333"},)"
              R"({"iphone":"","name":"","phoneNumber":"01066667777"}])",
              Compact(done.Arg<1>()));
    EXPECT_EQ((std::vector<std::string>{"create", "requestAccess", "copyArrayOfAllPeople"}), m_contacts.Calls());

    // Before version 6 the book is read without a request for access, so even the denied status
    // does not stop it. The call list still holds the three calls of the first read, which is why
    // the new ones start at index 3.
    port::Settings::Set("system_version", "5.1");
    m_contacts.SetStatus(port::AddressBook::kDenied);
    PhoneBookDone old;
    CVCommunity::readPhoneBook(old.Callback());
    ASSERT_EQ(1, old.Calls()); // at once, without asking
    EXPECT_TRUE(old.Arg<0>());
    EXPECT_EQ(3u, old.Arg<1>().size());
    EXPECT_EQ("create", m_contacts.Calls()[3]);
    EXPECT_EQ("copyArrayOfAllPeople", m_contacts.Calls().back());
}

TEST_F(CVContacts, TwoHundredFiftyNumbersAreLookedUpInBatchesOfAHundredLastBatchFirst)
{
    m_contacts.WritePeople(ContactsScript::PairedNumbers(250));
    EXPECT_EQ("0 Success", Outcome(Import().Arg<0>()));
    const std::vector<std::string> numbers = ContactsScript::NormalisedPairedNumbers(250);
    // Batches are cut from the front of the list but sent from the back: 200 to 249 goes first
    // with only 50 numbers, then 100 to 199, then 0 to 99.
    EXPECT_EQ((std::vector<std::string>{Joined(numbers, 200, 250), Joined(numbers, 100, 200), Joined(numbers, 0, 100)}),
              LookedUp());
}

TEST_F(CVContacts, ABatchSkipsNumbersItAlreadyContainsAndKeepsEmptyElements)
{
    // Each person contributes the mobile number and then the iPhone number, and a missing one
    // becomes an empty element; two people with only mobiles therefore give
    // "01011112222,,01033334444,". A number is skipped when its digits already occur anywhere in
    // the batch text, not just as a whole element: "1012345678" lies within "01012345678", and so
    // does "1234". In the last case the two commas come from A's empty iPhone number and B's empty
    // mobile number.
    const struct {
        std::vector<ContactsScript::Person> people;
        const char* batch;
    } cases[] = {
        {{{std::string("A"), {{"mobile", "010-1111-2222"}}}, {std::string("B"), {{"mobile", "010-3333-4444"}}}},
         "01011112222,,01033334444,"},
        {{{std::string("A"), {{"mobile", "010-1234-5678"}, {"iPhone", "10-1234-5678"}}}}, "01012345678"},
        {{{std::string("A"), {{"mobile", "010-1234-5678"}}}, {std::string("B"), {{"iPhone", "1234"}}}},
         "01012345678,,"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.batch);
        m_contacts.WritePeople(row.people);
        // Look-ups from earlier rows are still recorded, so the row is judged by one additional
        // batch and by the last entry.
        const size_t before = LookedUp().size();
        EXPECT_EQ("0 Success", Outcome(Import().Arg<0>()));
        const std::vector<std::string> batches = LookedUp();
        ASSERT_EQ(before + 1, batches.size());
        EXPECT_EQ(row.batch, batches.back());
    }
}

TEST_F(CVContacts, RefusedAccessEndsTheImportAfterTheThreeBuddyListsWithoutALookUp)
{
    m_contacts.WritePeople(ContactsScript::Assorted());
    // Statuses 1 and 2 refuse although the script would grant a request. With status 0 the refusal
    // comes from the request for access itself.
    const struct {
        int status;
        bool grant;
    } refusals[] = {{1, true}, {2, true}, {0, false}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.status);
        m_contacts.SetStatus(refusal.status);
        m_contacts.SetGrant(refusal.grant);
        // Only requests from this index on belong to the current row. Their exact list shows that
        // the buddy lists are fetched before access is checked and that nothing follows the
        // refusal.
        const size_t requests = m_publisher.Requests().size();
        EXPECT_EQ("77826 Permission is not granted", Outcome(Import().Arg<0>()));
        const std::vector<testsupport::FakeRequestRecord> all = m_publisher.Requests();
        std::vector<std::string> paths;
        for (size_t i = requests; i < all.size(); ++i)
            paths.push_back(all[i].method + " " + all[i].path);
        EXPECT_EQ((std::vector<std::string>{"GET /community/v2-3/buddies", "GET /community/v2-3/buddies/deletion",
                                            "GET /community/v2-3/buddies/block"}),
                  paths);
    }
    EXPECT_TRUE(LookedUp().empty());
}

TEST_F(CVContacts, ABookWithoutMobileOrIPhoneNumbersEndsWithNoContactList)
{
    // No contacts have been written yet, so this is the empty book. Both it and a book with only
    // home and work numbers end with code 0, which means that having nobody to look up is not a
    // failure.
    EXPECT_EQ("0 No contact list", Outcome(Import().Arg<0>()));
    m_contacts.WritePeople({{std::string("Bo"), {{"home", "02-555-0101"}, {"work", "02-555-0102"}}}});
    EXPECT_EQ("0 No contact list", Outcome(Import().Arg<0>()));
    EXPECT_TRUE(LookedUp().empty());
}

TEST_F(CVContacts, AccessIsRefusedOnlyWhenRestrictedOrDeniedFromVersionSix)
{
    // The version limit includes 6.0: status 2 is refused there but accepted on 5.1. Statuses 0
    // and 3 are accepted on 7.0.
    const struct {
        const char* version;
        int status;
        bool access;
    } cases[] = {{"7.0", 0, true}, {"7.0", 1, false}, {"6.0", 2, false}, {"7.0", 3, true}, {"5.1", 2, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.version) + " " + std::to_string(row.status));
        port::Settings::Set("system_version", row.version);
        m_contacts.SetStatus(row.status);
        EXPECT_EQ(row.access, CVCommunity::isAccessAddressBook());
    }
}

TEST_F(CVContacts, FoundUsersAreAddedOnceAndRecordedWithTheNumberTheServiceReturned)
{
    port::FileSystem::CreateFolders(port::Paths::Caches());
    // The old save holds an outdated number for 1001 and an entry for 1009, who is neither in the
    // buddy list nor in the reply. The import replaces the first and drops the second.
    testsupport::SdkFixtures::WriteSaveFile("contacts", Parsed(R"({"1001": "010-old", "1009": "01099990000"})"));
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "1001", "nickname": "Ann"}])"));
    m_contacts.WritePeople({{std::string("Ann"), {{"mobile", "010-1111-2222"}}},
                            {std::string("Bo"), {{"mobile", "010-3333-4444"}}},
                            {std::string("Cy"), {{"mobile", "010-5555-6666"}}}});
    // User 1003 comes back without a number, yet is still added as a buddy and is recorded with an
    // empty string.
    m_publisher.QueueReply("GET", kProfilesPath, Enciphered(R"({"profiles": [
        {"cn": "1001", "mobileNumber": "821011112222"}, {"cn": "1002", "mobileNumber": "01033334444"},
        {"cn": "1003"}]})"));
    // The watch starts after the fixture has written its own save, so only the writes made by the
    // import are counted.
    testsupport::FileWriteWatch saves(port::Paths::Caches(), "contacts.save");

    EXPECT_EQ("0 Success", Outcome(Import().Arg<0>()));
    // User 1001 is already a buddy and is left out, and the two new users travel together in a
    // single request.
    EXPECT_EQ((std::vector<std::string>{R"({"cn":["1002","1003"]})"}), Adds());
    EXPECT_EQ(2, saves.Writes());
    const CVCommunity::Contacts expected{{"1001", "821011112222"}, {"1002", "01033334444"}, {"1003", ""}};
    EXPECT_EQ(expected, *m_client->getBuddiesPhoneNumber());
    CVDataManager::init(); // read the file again
    EXPECT_EQ(expected, *CVCommunity::init()->getBuddiesPhoneNumber()) << SavedFile();
}

TEST_F(CVContacts, AnImportStartedWhileOneRunsFailsAtOnceAndTheFirstEndsNormally)
{
    m_contacts.WritePeople(ContactsScript::Assorted());
    m_publisher.Community().AddProfile(Parsed(R"({"cn": "1002", "mobileNumber": "821012345678"})"));
    ResultDone first;
    m_client->addBuddyOnContacts(first.Callback());
    ResultDone second;
    m_client->addBuddyOnContacts(second.Callback());
    // The count is checked without waiting, because the refusal must reach the caller before
    // addBuddyOnContacts returns.
    ASSERT_EQ(1, second.Calls());
    EXPECT_EQ("65537 Unknown", Outcome(second.Arg<0>()));

    ASSERT_TRUE(first.Wait());
    EXPECT_EQ("0 Success", Outcome(first.Arg<0>()));
    // The refused second call must neither complete the first import early nor make it complete
    // twice.
    EXPECT_EQ(1, first.Calls());
    EXPECT_EQ((std::vector<std::string>{R"({"cn":["1002"]})"}), Adds());
    EXPECT_EQ("0 Success", Outcome(Import().Arg<0>())); // the next one runs
}

TEST_F(CVContacts, AddingFromTheOwnPlatformImportsTheAddressBook)
{
    m_contacts.WritePeople(ContactsScript::Assorted());
    m_publisher.Community().AddProfile(Parsed(R"({"cn": "1002", "mobileNumber": "821012345678"})"));
    ResultDone done;
    m_client->addBuddyOnChannel_completion(std::string("corvane"), done.Callback());
    // An import begun through the channel call holds the same guard as a direct one, so a direct
    // import is refused while it runs. The result is read without waiting, as the refusal is
    // immediate.
    ResultDone meanwhile;
    m_client->addBuddyOnContacts(meanwhile.Callback());
    EXPECT_EQ("65537 Unknown", Outcome(meanwhile.Arg<0>()));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    EXPECT_EQ((std::vector<std::string>{R"({"cn":["1002"]})"}), Adds());
    EXPECT_EQ((CVCommunity::Contacts{{"1002", "821012345678"}}), *m_client->getBuddiesPhoneNumber());
}

TEST_F(CVContacts, BadInputEndsTheImportWithOneLogLineAndKeepsTheSavedContacts)
{
    port::FileSystem::CreateFolders(port::Paths::Caches());
    testsupport::SdkFixtures::WriteSaveFile("contacts", Parsed(R"({"1001": "01011112222"})"));
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "1001"}])"));
    const std::string saved = SavedFile();

    // The JSON breaks off in the middle of a phone entry. A book that cannot be parsed is reported
    // with the same result as refused access, so only the log line tells the two apart.
    m_contacts.WriteBytes("[{\"name\": \"Ann\", \"phones\": [{\"label\": \"mobile\"");
    {
        // The capture lives only in this block, so its count covers the first import and not the
        // one below.
        testsupport::LogCapture log;
        EXPECT_EQ("77826 Permission is not granted", Outcome(Import().Arg<0>()));
        EXPECT_EQ(1u, log.Count("address book cannot be opened"));
    }
    m_contacts.WritePeople(ContactsScript::Assorted());
    // This reply does not go through Enciphered as the valid ones do. The import must then stop
    // before adding anyone or touching the save. The code 65537 is also used for an import refused
    // as already running, where the text is "Unknown" and not "UNKNOWN".
    m_publisher.QueueReply("GET", kProfilesPath, "0123ABCD");
    EXPECT_EQ("65537 UNKNOWN", Outcome(Import().Arg<0>()));
    EXPECT_TRUE(Adds().empty());
    EXPECT_EQ(saved, SavedFile());
}

TEST_F(CVContacts, ADamagedSaveGivesItsTextNumbersOrNothingWithOneLogLine)
{
    port::FileSystem::CreateFolders(port::Paths::Caches());
    // Entries that are not text are dropped one by one and the good ones kept, while a save that
    // is not an object gives no contacts at all. Two bad entries in one file still produce a
    // single log line.
    const struct {
        const char* contents;
        CVCommunity::Contacts contacts;
    } saves[] = {
        {R"({"1001": "01011112222", "1002": 5, "1003": ["0"]})", {{"1001", "01011112222"}}},
        {R"(["01011112222"])", {}},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.contents);
        // The data manager is started afresh for each row, before the new file is written, so that
        // the contacts come from this row's file and not from the previous one.
        CVDataManager::init();
        testsupport::SdkFixtures::WriteSaveFile("contacts", Parsed(save.contents));
        testsupport::LogCapture log;
        EXPECT_EQ(save.contacts, *Client()->getBuddiesPhoneNumber());
        EXPECT_EQ(1u, log.Count("contacts"));
    }
}

} // namespace
