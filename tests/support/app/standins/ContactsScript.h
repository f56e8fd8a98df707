#pragma once
// Scripts the address-book stand-in for a test: the contacts file (written below the
// given folder and named in the settings), the authorisation status and the answer to an
// access request, and the calls the SDK made. Starts with no contacts file, status 0 (not
// determined) and access granted, and an empty record; leaves the record empty.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ContactsScript {
  public:
    // A phone number under its label's name in the contacts file ("mobile", "iPhone", ...).
    using Phone = std::pair<std::string, std::string>;
    struct Person {
        std::optional<std::string> name;
        std::vector<Phone> phones;
    };

    explicit ContactsScript(const std::string& folder);
    ~ContactsScript();
    ContactsScript(const ContactsScript&) = delete;
    ContactsScript& operator=(const ContactsScript&) = delete;

    void WritePeople(const std::vector<Person>& people);
    // A contacts file of these bytes (one that does not parse, say).
    void WriteBytes(const std::string& bytes);
    // The authorisation status (0 not determined, 1 restricted, 2 denied, 3 authorised).
    void SetStatus(int status);
    // Whether a request made while the status is 0 is granted.
    void SetGrant(bool granted);

    // `count` distinct numbers, two per person: "Person <n>" with the mobile number
    // "010-<8 digits>" and the iPhone number "+82 10 <8 digits>"; once normalised, no
    // number is contained in another.
    static std::vector<Person> PairedNumbers(int count);
    // The numbers of PairedNumbers as they are looked up, in order.
    static std::vector<std::string> NormalisedPairedNumbers(int count);
    // People in assorted writings: mobile numbers with "-", "+", spaces, parentheses,
    // dots and "//", an iPhone number, one person with home and work numbers only and one
    // without a name.
    static std::vector<Person> Assorted();

    // The stand-in's record: "call" or "call arguments", oldest first.
    std::vector<std::string> Calls() const;

  private:
    std::string m_path;
};

} // namespace testsupport
