/*
 * Steers the address book through three port settings and a JSON file. The constructor sets all
 * three settings, and the setters then change one each; people become JSON in WritePeople, which
 * passes through WriteBytes to the file. The settings are shared, not owned by this object, and
 * the destructor clears only the call record.
 */
#include "tests/support/app/standins/ContactsScript.h"

#include "port/clients/AddressBook.h"
#include "port/clients/CallRecorder.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"

#include <json/json.h>

#include <cstdio>

namespace testsupport {

namespace {

constexpr int kFirstNumber = 10000000;

// Gives eight digits with no leading zero: n = 7 becomes "10000007". This holds for n from 0 to
// 89999999.
std::string Digits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", kFirstNumber + n);
    return text;
}

} // namespace

ContactsScript::ContactsScript(const std::string& folder) : m_path(folder + "/contacts.json")
{
    port::Settings::Set("contacts_file", "");
    port::Settings::Set("contacts_authorization", "0");
    port::Settings::Set("contacts_grant", "yes");
    port::AddressBook::Recorder().Clear();
}

ContactsScript::~ContactsScript()
{
    port::AddressBook::Recorder().Clear();
}

void ContactsScript::WritePeople(const std::vector<Person>& people)
{
    Json::Value list(Json::arrayValue);
    for (const Person& person : people) {
        Json::Value entry(Json::objectValue);
        // A person without a name gets no "name" key at all, rather than an empty or null one.
        if (person.name)
            entry["name"] = *person.name;
        // Set even when there are no phones, so the key is present as an empty array.
        entry["phones"] = Json::Value(Json::arrayValue);
        for (const Phone& phone : person.phones) {
            Json::Value number(Json::objectValue);
            number["label"] = phone.first;
            number["value"] = phone.second;
            entry["phones"].append(number);
        }
        list.append(entry);
    }
    WriteBytes(Json::writeString(Json::StreamWriterBuilder(), list));
}

void ContactsScript::WriteBytes(const std::string& bytes)
{
    TestRoots::WriteFile(m_path, bytes);
    // Set after the file is written, so the setting does not name the file before its content is
    // there.
    port::Settings::Set("contacts_file", m_path);
}

void ContactsScript::SetStatus(int status)
{
    port::Settings::Set("contacts_authorization", std::to_string(status));
}

void ContactsScript::SetGrant(bool granted)
{
    port::Settings::Set("contacts_grant", granted ? "yes" : "no");
}

std::vector<ContactsScript::Person> ContactsScript::PairedNumbers(int count)
{
    std::vector<Person> people;
    // Each pass takes two numbers: count 4 gives Person 1 the digits 10000000 and 10000001, and
    // Person 2 the digits 10000002 and 10000003. An even count keeps this list as long as that of
    // NormalisedPairedNumbers.
    for (int n = 0; n < count; n += 2)
        people.push_back(Person{"Person " + std::to_string(n / 2 + 1),
                                {{"mobile", "010-" + Digits(n)}, {"iPhone", "+82 10 " + Digits(n + 1)}}});
    return people;
}

std::vector<std::string> ContactsScript::NormalisedPairedNumbers(int count)
{
    std::vector<std::string> numbers;
    // Must follow the order and prefixes of PairedNumbers. Even n is the mobile number,
    // "010-10000000" to "01010000000"; odd n is the iPhone number, "+82 10 10000001" to
    // "821010000001".
    for (int n = 0; n < count; ++n)
        numbers.push_back((n % 2 == 0 ? "010" : "8210") + Digits(n));
    return numbers;
}

std::vector<ContactsScript::Person> ContactsScript::Assorted()
{
    // Bo Kim has no mobile or iPhone label, and the last person's nullopt leaves the name out of
    // the file.
    return {
        {"Ann Lee", {{"mobile", "+82 10-1234-5678"}}},
        {"Bo Kim", {{"home", "02-555-0101"}, {"work", "02-555-0102"}}},
        {"Cy Park", {{"mobile", "(010) 2222.3333"}, {"iPhone", "010//4444//5555"}}},
        {std::nullopt, {{"work", "02-555-0103"}, {"mobile", "010 6666 7777"}}},
    };
}

std::vector<std::string> ContactsScript::Calls() const
{
    return port::AddressBook::Recorder().Calls();
}

} // namespace testsupport
