/*
 * Turns the device's address book into two results: buddies added for the phone numbers in it, and
 * a list of entries left over for invitations. The import takes one batch of numbers at a time
 * from m_phonesArray: the batch is looked up, the users found are added and saved, and an empty
 * add then moves on to the next batch until none remain. Both flows read the book through
 * readPhoneBook, whose answer may come on another thread, and share the map of user keys to
 * numbers in m_savedContacts, which is loaded on first use.
 */
#include "sdk/community/CVCommunityContacts.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/AddressBook.h"
#include "port/core/DeviceInfo.h"
#include "port/core/PlatformLog.h"
#include "sdk/community/CVCommunityReply.h"
#include "sdk/community/CVCommunityShared.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/ChannelCodes.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

#include <algorithm>

#include <thread>
#include <utility>

namespace {

using CVCommunityReply::Complete;
using CVCommunityReply::Result;
using CVCommunityReply::ResultOfCode;
using CVCommunityReply::Success;

using KeyList = CVCommunity::KeyList;

// Holds one JSON object of user key to phone number; getSavedContacts reads it and SaveContacts
// writes it.
constexpr const char* kContactsFile = "contacts";
// Below this system version the book is read without requesting access, and isAccessAddressBook
// answers true.
constexpr double kAccessRequestVersion = 6.0;
constexpr size_t kTailCharacters = 10;

// The piece must not be empty, because an empty one would be found at the same place forever. The
// search resumes where the piece was cut out, so "////" becomes "" and "///" becomes "/".
std::string WithoutAll(std::string text, const std::string& piece)
{
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
    return text;
}

// "//", then "-", "+" and " " removed; nothing else changes.
std::string Normalised(const std::string& number)
{
    // "//" goes first, so slashes that come together only when a "-" between them is removed stay:
    // "1/-/2" becomes "1//2". An ordinary number such as "+1 555-010-0199" becomes "15550100199".
    std::string text = number;
    for (const char* piece : {"//", "-", "+", " "})
        text = WithoutAll(text, piece);
    return text;
}

// The text's characters, each one whole UTF-8 sequence.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        // Bytes of the form 10xxxxxx continue a sequence, so the two bytes C3 A9 make one
        // character. The length starts at 1, so the loop moves on even when the text begins with a
        // stray continuation byte, and joining the results gives the text back unchanged.
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// The last ten characters of the number without "-", "+" and " ", last first.
std::string ReversedTail(const std::string& number)
{
    std::string stripped = number;
    for (const char* piece : {"-", "+", " "})
        stripped = WithoutAll(stripped, piece);
    // Reversing first makes the tail a plain prefix, and comparing ten characters ignores what
    // stands before them. "+1 555-010-0199" and "555 010 0199" both give "9910010555", so they
    // match. A shorter number is compared whole. The tail is never turned back, so compare it only
    // with another reversed tail.
    const std::vector<std::string> reversed = Characters(CVCommunityContacts::reversedStringFromString(stripped));
    std::string tail;
    for (size_t i = 0; i < reversed.size() && i < kTailCharacters; ++i)
        tail += reversed[i];
    return tail;
}

// Runs the task at once when called on the given thread, else on the main thread's next
// turn (the address book answered on its own thread).
void OnMainThread(std::thread::id caller, std::function<void()> task)
{
    if (std::this_thread::get_id() == caller)
        task();
    else
        port::MainThreadQueue::Post(std::move(task));
}

} // namespace

void CVCommunityContacts::addBuddyOnContacts(ResultCompletion completion)
{
    // A null completion means an import is already running and the caller has been answered, so
    // nothing more may be done here.
    if (!(completion = BeginImport(std::move(completion))))
        return;
    getBuddiesPhoneNumber();
    std::shared_ptr<CVCommunityContacts> self = m_community.KeptAlive(this);
    m_community.getBuddyList([self, completion](int32_t code, const std::optional<CVUserList>& buddies) {
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code));
            return;
        }
        // The current buddies are excluded so that the import does not add them again; a buddy
        // without a key cannot be listed and is passed over.
        KeyList exclusion;
        for (const std::shared_ptr<CVUser>& buddy : buddies.value_or(CVUserList()))
            if (buddy->userKey())
                exclusion.push_back(*buddy->userKey());
        self->m_community.getDeletedBuddies_channelCode_completion(exclusion, std::string(kOwnPlatformChannelCode),
                                                                   completion);
    });
}

// Lets one import run at a time. The returned completion wraps the caller's and clears
// m_importRunning, so each way the import can end has to go through it; otherwise later imports
// would be refused.
CVCommunityContacts::ResultCompletion CVCommunityContacts::BeginImport(ResultCompletion completion)
{
    if (m_importRunning) {
        CVDebugLog(kCVCommunityClassName, __LINE__, "addBuddyOnContacts: an import is already running");
        Complete(completion, Result(CVResult::kUnknown, "Unknown"));
        return nullptr;
    }
    m_importRunning = true;
    // Held weakly so that the wrapper alone does not keep this object alive; the caller's
    // completion runs even when the object is gone.
    std::weak_ptr<CVCommunityContacts> weakSelf = m_community.KeptAlive(this);
    return [weakSelf, completion](const ResultPtr& result) {
        if (std::shared_ptr<CVCommunityContacts> self = weakSelf.lock())
            self->m_importRunning = false;
        Complete(completion, result);
    };
}

void CVCommunityContacts::readAddressBook_completion(const KeyList& exclusion, ResultCompletion completion)
{
    // An import that failed part way leaves its unsent batches behind, and they must not be mixed
    // into this one.
    m_phonesArray.clear();
    std::shared_ptr<CVCommunityContacts> self = m_community.KeptAlive(this);
    // Remembered so that an answer on this thread is handled at once. An answer on another thread
    // goes to the main thread, not back to this one.
    const std::thread::id caller = std::this_thread::get_id();
    readPhoneBook([self, exclusion, completion, caller](bool granted, const Json::Value& entries) {
        OnMainThread(caller, [self, exclusion, completion, granted, entries] {
            if (!granted) {
                Complete(completion, Result(CVResult::kPermissionNotGranted, "Permission is not granted"));
            } else if (!entries.isArray() || entries.empty()) {
                // An empty book is a success with its own message, not an error.
                Complete(completion, Result(CVResult::kSuccess, "No contact list"));
            } else {
                self->BatchNumbers(entries);
                self->sendProfilesForNumbers_completion(exclusion, completion);
            }
        });
    });
}

// Batches of up to a hundred values ("phoneNumber", then "iphone" of each entry) joined
// with ","; a value found anywhere in the batch being built is left out, and an empty one
// adds an empty element.
void CVCommunityContacts::BatchNumbers(const Json::Value& entries)
{
    std::string batch;
    size_t values = 0;
    for (const Json::Value& entry : entries) {
        // Both numbers of an entry count separately towards the batch size, and left-out values do
        // not count. With 250 distinct, non-empty values, none contained in another, the batches
        // hold 100, 100 and 50. Only the batch being built is searched, so a value can come up
        // again in a later batch.
        for (const char* key : {"phoneNumber", "iphone"}) {
            const std::string value = CVJson::MemberText(entry, key).value_or("");
            if (!value.empty() && batch.find(value) != std::string::npos)
                continue;
            batch += (batch.empty() ? "" : ",") + value;
            if (++values == CVCommunity::kPhoneBatchSize) {
                m_phonesArray.push_back(batch);
                batch.clear();
                values = 0;
            }
        }
    }
    if (!batch.empty())
        m_phonesArray.push_back(batch);
}

// Sends one batch and returns; the next is sent only after this one's users have been handled.
// Batches are taken from the back, so the last one built goes first, and an empty m_phonesArray
// means the import is done.
void CVCommunityContacts::sendProfilesForNumbers_completion(const KeyList& exclusion, ResultCompletion completion)
{
    if (m_phonesArray.empty()) {
        Complete(completion, Success());
        return;
    }
    const std::string batch = m_phonesArray.back();
    m_phonesArray.pop_back();
    std::shared_ptr<CVCommunityContacts> self = m_community.KeptAlive(this);
    m_community.getProfilesForPhoneNumbers_completion(
        batch, [self, exclusion, completion](const ResultPtr& result, const std::optional<CVUserList>& users) {
            // One failed lookup ends the whole import with its result; the remaining batches are
            // not tried.
            if (!result->isSuccess()) {
                Complete(completion, result);
                return;
            }
            Contacts found;
            self->RecordFoundUsers(users.value_or(CVUserList()), exclusion, found);
            self->addBuddyByCnList_allBuddies_completion(found, exclusion, completion);
        });
}

// Users who are not excluded are found; excluded ones already known get their number
// recorded in the saved contacts.
void CVCommunityContacts::RecordFoundUsers(const CVUserList& users, const KeyList& exclusion, Contacts& found)
{
    std::shared_ptr<Contacts> saved = getBuddiesPhoneNumber();
    for (const std::shared_ptr<CVUser>& user : users) {
        user->print();
        if (!user->userKey())
            continue;
        const std::string& key = *user->userKey();
        // A user without a profile or a number is kept with an empty number, which
        // WithoutSavedNumbers later ignores.
        const std::string number = user->profile() ? user->profile()->phoneNumber().value_or("") : std::string();
        const bool excluded = CVCommunity::IsListed(exclusion, key);
        if (!excluded)
            found[key] = number;
        // Saved users are updated whether excluded or not. A user who is neither saved nor
        // excluded goes only into found, and reaches the saved map once the add succeeds. Only the
        // map in memory changes here.
        if (saved->count(key) || excluded)
            (*saved)[key] = number;
    }
}

// Writes the whole map. m_savedContacts must already be loaded, which a call to
// getBuddiesPhoneNumber ensures.
void CVCommunityContacts::SaveContacts() const
{
    Json::Value contents(Json::objectValue);
    for (const auto& entry : *m_savedContacts)
        contents[entry.first] = entry.second;
    CVDataManager::get()->saveFile_data(kContactsFile, contents);
}

void CVCommunityContacts::getInviteListFromPhoneBook(InviteCompletion completion)
{
    std::shared_ptr<CVCommunityContacts> self = m_community.KeptAlive(this);
    const std::thread::id caller = std::this_thread::get_id();
    readPhoneBook([self, completion, caller](bool granted, const Json::Value& entries) {
        OnMainThread(caller, [self, completion, granted, entries] {
            if (!granted) {
                Complete(completion, Result(CVResult::kUnknown, "readPhoneBook.Fail"), Json::Value());
                return;
            }
            if (!entries.isArray() || entries.empty()) {
                // No entries at all gives a null value, while a list from which each entry was
                // filtered out gives an empty array.
                Complete(completion, Success(), Json::Value());
                return;
            }
            self->m_community.getPlayBuddyList(
                [self, entries, completion](int32_t code, const std::optional<KeyList>& keys) {
                    // A failed request is not passed on: with no keys NarrowToPlayers drops each
                    // tail, so the full list of entries is offered.
                    const KeyList playKeys = code == CVResult::kSuccess ? keys.value_or(KeyList()) : KeyList();
                    Complete(completion, Success(), self->WithoutSavedNumbers(entries, playKeys));
                });
        });
    });
}

// The entries whose numbers match no saved number of a buddy who plays this game. An
// empty saved number matches nothing.
Json::Value CVCommunityContacts::WithoutSavedNumbers(const Json::Value& entries, const KeyList& playKeys)
{
    // This is a separate map, so narrowing it leaves the saved contacts untouched.
    Contacts tails = getBuddiesPhoneNumberAfterReverse();
    NarrowToPlayers(tails, playKeys);
    Json::Value remaining = entries;
    for (const auto& tail : tails) {
        if (tail.second.empty())
            continue;
        Json::Value kept(Json::arrayValue);
        // Each pass filters what the previous one left, and a match on either number drops the
        // entry.
        for (const Json::Value& entry : remaining)
            if (ReversedTail(CVJson::MemberText(entry, "phoneNumber").value_or("")) != tail.second &&
                ReversedTail(CVJson::MemberText(entry, "iphone").value_or("")) != tail.second)
                kept.append(entry);
        remaining = kept;
    }
    return remaining;
}

void CVCommunityContacts::NarrowToPlayers(Contacts& tails, const KeyList& playKeys) const
{
    // erase returns the following iterator, which keeps the loop valid while entries are removed.
    for (auto it = tails.begin(); it != tails.end();)
        it = CVCommunity::IsListed(playKeys, it->first) ? std::next(it) : tails.erase(it);
}

// Returns the shared map itself, not a copy, so changes made through it are seen by the other
// methods. It is not null, since loading sets a map even when the file holds no object.
std::shared_ptr<CVCommunityContacts::Contacts> CVCommunityContacts::getBuddiesPhoneNumber()
{
    if (!m_savedContacts)
        getSavedContacts();
    return m_savedContacts;
}

CVCommunityContacts::Contacts CVCommunityContacts::getBuddiesPhoneNumberAfterReverse()
{
    Contacts tails;
    for (const auto& entry : *getBuddiesPhoneNumber())
        tails[entry.first] = ReversedTail(entry.second);
    return tails;
}

void CVCommunityContacts::getSavedContacts()
{
    auto contacts = std::make_shared<Contacts>();
    const Json::Value file = CVDataManager::get()->loadFile(kContactsFile);
    bool skipped = false;
    if (file.isObject()) {
        for (const std::string& key : file.getMemberNames()) {
            // A value that is not text is skipped, and the next save writes the map without it.
            if (file[key].isString())
                (*contacts)[key] = file[key].asString();
            else
                skipped = true;
        }
    }
    if (skipped)
        port::PlatformLog::Write("CVCommunity : [contacts.save] holds numbers that are not texts; they are left out");
    m_savedContacts = contacts;
}

// Drops saved contacts whose key is not in the list, so an empty list clears the map. The file
// keeps the old contents until SaveContacts runs.
void CVCommunityContacts::checkingIsInSavedContacts(const KeyList& keys)
{
    std::shared_ptr<Contacts> saved = getBuddiesPhoneNumber();
    for (auto it = saved->begin(); it != saved->end();)
        it = CVCommunity::IsListed(keys, it->first) ? std::next(it) : saved->erase(it);
}

// Answers false with a null value when the book cannot be opened or access is refused, otherwise
// true with an array that may be empty. On older systems the completion runs before this method
// returns.
void CVCommunityContacts::readPhoneBook(PhoneBookCompletion completion)
{
    std::string error;
    std::shared_ptr<port::AddressBook> book = port::AddressBook::Create(&error);
    if (!book) {
        const std::string line = error.empty() ? std::string("not permitted by store")
                                               : "CVCommunity : the address book cannot be opened: " + error;
        port::PlatformLog::Write(line.c_str());
        Complete(completion, false, Json::Value());
        return;
    }
    if (port::DeviceInfo::SystemVersionNumber() < kAccessRequestVersion) {
        Complete(completion, true, fetchPeopleInAddressBook(*book));
        return;
    }
    // The callback holds the book so that it still exists when the answer comes. The people are
    // read inside the callback, on whichever thread it runs.
    book->RequestAccess([book, completion](bool granted) {
        Complete(completion, granted, granted ? fetchPeopleInAddressBook(*book) : Json::Value());
    });
}

Json::Value CVCommunityContacts::fetchPeopleInAddressBook(const port::AddressBook& book)
{
    Json::Value entries(Json::arrayValue);
    for (const port::AddressBookPerson& person : book.CopyArrayOfAllPeople()) {
        Json::Value entry = getContactDataFrom(person);
        if (!entry.isNull())
            entries.append(entry);
    }
    return entries;
}

Json::Value CVCommunityContacts::getContactDataFrom(const port::AddressBookPerson& person)
{
    std::optional<std::string> mobile;
    std::optional<std::string> iphone;
    // Phones with other labels are ignored, and when a label occurs twice the last one wins.
    for (const port::AddressBookPhone& phone : person.phones) {
        if (phone.label == port::PhoneLabel::Mobile)
            mobile = phone.value;
        else if (phone.label == port::PhoneLabel::IPhone)
            iphone = phone.value;
    }
    // Null tells fetchPeopleInAddressBook to leave the person out. A number that is present but
    // empty still gives an entry.
    if (!mobile && !iphone)
        return Json::Value();
    Json::Value entry(Json::objectValue);
    entry["name"] = person.compositeName.value_or("");
    entry["phoneNumber"] = Normalised(mobile.value_or(""));
    entry["iphone"] = Normalised(iphone.value_or(""));
    return entry;
}

std::string CVCommunityContacts::reversedStringFromString(const std::string& text)
{
    std::vector<std::string> characters = Characters(text);
    // Whole characters are reversed, not bytes, so multi-byte sequences stay readable.
    std::reverse(characters.begin(), characters.end());
    std::string reversed;
    for (const std::string& character : characters)
        reversed += character;
    return reversed;
}

bool CVCommunityContacts::isAccessAddressBook()
{
    if (port::DeviceInfo::SystemVersionNumber() < kAccessRequestVersion)
        return true;
    // A status not yet determined also counts as access, because the user can still be asked; true
    // therefore does not mean that access was granted.
    const int status = port::AddressBook::GetAuthorizationStatus();
    return status == port::AddressBook::kNotDetermined || status == port::AddressBook::kAuthorized;
}

// Also serves as the step between batches: with nothing found it sends the next batch, or
// completes with success when none is left.
void CVCommunityContacts::addBuddyByCnList_allBuddies_completion(const Contacts& found, const KeyList& exclusion,
                                                                 ResultCompletion completion)
{
    if (found.empty()) {
        if (!m_phonesArray.empty())
            sendProfilesForNumbers_completion(exclusion, completion);
        else
            Complete(completion, Success());
        return;
    }
    KeyList keys;
    for (const auto& entry : found)
        keys.push_back(entry.first);
    std::weak_ptr<CVCommunityContacts> weakSelf = m_community.KeptAlive(this);
    m_community.addBuddyByCnList_completion(keys, [weakSelf, found, exclusion, completion](int32_t code) {
        std::shared_ptr<CVCommunityContacts> self = weakSelf.lock();
        if (!self)
            return;
        if (code != CVResult::kSuccess) {
            Complete(completion, ResultOfCode(code));
            return;
        }
        // Numbers are stored only after the add succeeded, so a failed add leaves these users out
        // of the saved contacts.
        std::shared_ptr<Contacts> saved = self->getBuddiesPhoneNumber();
        for (const auto& entry : found) {
            (*saved)[entry.first] = entry.second;
            self->SaveContacts();
        }
        // The empty map takes the branch at the top, which moves on to the next batch instead of
        // adding anyone again.
        self->addBuddyByCnList_allBuddies_completion(Contacts(), exclusion, completion);
    });
}
