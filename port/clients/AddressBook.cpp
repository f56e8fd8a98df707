/*
 * Opening a book reads the contacts file once and keeps the people in a shared object, so later
 * edits of the file show only in a book opened afterwards. Parsing goes from ReadPeople through
 * PersonFrom and PhoneFrom to LabelNamed, and one bad entry rejects the whole file instead of
 * being skipped. The authorization status is read from the settings at each query and does not
 * gate Create or CopyArrayOfAllPeople.
 */
#include "port/clients/AddressBook.h"

#include "port/clients/CallRecorder.h"
#include "port/core/JsonText.h"
#include "port/core/Settings.h"

#include <json/json.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace port {

namespace {

// A file of exactly 4,194,304 bytes is still accepted.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
// LabelNamed searches this list, so a new label needs an entry here and a case in LabelName before
// a file can use it. LabelName must not give null for an entry, as its result is compared with a
// string.
constexpr PhoneLabel kLabels[] = {PhoneLabel::Mobile, PhoneLabel::IPhone, PhoneLabel::Home, PhoneLabel::Work,
                                  PhoneLabel::Main,   PhoneLabel::Pager,  PhoneLabel::Fax};

std::optional<PhoneLabel> LabelNamed(const Json::Value& name)
{
    for (PhoneLabel label : kLabels)
        if (name.isString() && name.asString() == AddressBook::LabelName(label))
            return label;
    return std::nullopt;
}

std::optional<AddressBookPhone> PhoneFrom(const Json::Value& entry)
{
    if (!entry.isObject() || !entry["value"].isString())
        return std::nullopt;
    const std::optional<PhoneLabel> label = LabelNamed(entry["label"]);
    if (!label)
        return std::nullopt;
    return AddressBookPhone{*label, entry["value"].asString()};
}

std::optional<AddressBookPerson> PersonFrom(const Json::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const Json::Value& name = entry["name"];
    const Json::Value& phones = entry["phones"];
    // A missing member reads as null, so name and phones may each be left out, but a wrong type
    // rejects the person.
    if ((!name.isNull() && !name.isString()) || (!phones.isNull() && !phones.isArray()))
        return std::nullopt;
    AddressBookPerson person;
    // An empty string still counts as a name; a missing or null one leaves compositeName unset.
    if (name.isString())
        person.compositeName = name.asString();
    for (const Json::Value& phoneEntry : phones) {
        std::optional<AddressBookPhone> phone = PhoneFrom(phoneEntry);
        if (!phone)
            return std::nullopt;
        person.phones.push_back(*phone);
    }
    return person;
}

// People read before a bad entry stay in the output, so use it only when the result is true.
bool ReadPeople(const std::string& path, std::vector<AddressBookPerson>* people, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    const std::string text = bytes.str();
    Json::Value root;
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    if (!in || text.size() > kMaxFileBytes || !JsonText::Parse(text, &root, nullptr, &builder) || !root.isArray()) {
        *error = "the contacts file is not a list of people";
        return false;
    }
    for (const Json::Value& entry : root) {
        std::optional<AddressBookPerson> person = PersonFrom(entry);
        if (!person) {
            *error = "the contacts file holds a person it cannot read";
            return false;
        }
        people->push_back(*person);
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

AddressBook::AddressBook(std::vector<AddressBookPerson> people) : m_people(std::move(people)) {}

int AddressBook::GetAuthorizationStatus()
{
    Recorder().Record("authorizationStatus");
    return static_cast<int>(Settings::GetInt("contacts_authorization", kNotDetermined));
}

std::shared_ptr<AddressBook> AddressBook::Create(std::string* error)
{
    Recorder().Record("create");
    const std::string path = Settings::GetString("contacts_file", "");
    std::vector<AddressBookPerson> people;
    std::string reason;
    // An unset path or a missing file skips the read and opens an empty book; a file that exists
    // but cannot be read fails the call.
    if (!path.empty() && Exists(path) && !ReadPeople(path, &people, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // The constructor is private, so make_shared cannot call it. RequestAccess needs a shared_ptr
    // owner for shared_from_this.
    return std::shared_ptr<AddressBook>(new AddressBook(std::move(people)));
}

void AddressBook::RequestAccess(AccessHandler handler)
{
    Recorder().Record("requestAccess");
    const int status = static_cast<int>(Settings::GetInt("contacts_authorization", kNotDetermined));
    // The answer is settled here, before the thread starts. Status 0 with no contacts_grant
    // setting is granted, 0 with false is refused, and 3 is granted whatever contacts_grant says.
    const bool granted =
        status == kAuthorized || (status == kNotDetermined && Settings::GetBool("contacts_grant", true));
    std::shared_ptr<AddressBook> self = shared_from_this();
    // The captured self keeps the book alive on the detached thread. The handler must not throw,
    // since an exception leaving a thread ends the process.
    std::thread([self, handler, granted] {
        if (handler)
            handler(granted);
    }).detach();
}

std::vector<AddressBookPerson> AddressBook::CopyArrayOfAllPeople() const
{
    Recorder().Record("copyArrayOfAllPeople");
    return m_people;
}

const char* AddressBook::LabelName(PhoneLabel label)
{
    switch (label) {
    case PhoneLabel::Mobile:
        return "mobile";
    case PhoneLabel::IPhone:
        return "iPhone";
    case PhoneLabel::Home:
        return "home";
    case PhoneLabel::Work:
        return "work";
    case PhoneLabel::Main:
        return "main";
    case PhoneLabel::Pager:
        return "pager";
    case PhoneLabel::Fax:
        return "fax";
    }
    return nullptr;
}

CallRecorder& AddressBook::Recorder()
{
    static CallRecorder recorder("AddressBook");
    return recorder;
}

} // namespace port
