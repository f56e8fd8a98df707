#pragma once
// Stand-in for the phone's address book: there is no real one on this machine. The
// authorisation status has the platform's values and comes from the setting
// "contacts_authorization" (default 0). The people come from the JSON file the setting
// "contacts_file" names (no setting or no file: an empty book), read when the book is
// opened; a file that exists but does not parse makes the opening fail with an error:
//   [{"name": "Ann Lee",                                 composite name (optional)
//     "phones": [{"label": "mobile", "value": "010-1234-5678"}]}]
// Labels: "mobile", "iPhone", "home", "work", "main", "pager", "fax". An access request
// answers on a worker thread of its own: granted for status 3, and for status 0 as the
// setting "contacts_grant" says (default yes); refused for 1 and 2. Every call is
// recorded (Recorder) and logged by name, never with names or numbers. Any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {

class CallRecorder;

enum class PhoneLabel { Mobile, IPhone, Home, Work, Main, Pager, Fax };

struct AddressBookPhone {
    PhoneLabel label = PhoneLabel::Mobile;
    std::string value;
};

struct AddressBookPerson {
    std::optional<std::string> compositeName;
    std::vector<AddressBookPhone> phones;
};

class AddressBook : public std::enable_shared_from_this<AddressBook> {
  public:
    enum AuthorizationStatus : int { kNotDetermined = 0, kRestricted = 1, kDenied = 2, kAuthorized = 3 };
    using AccessHandler = std::function<void(bool granted)>;

    static int GetAuthorizationStatus();
    // The opened book; null, with the reason in `error`, when the contacts file does not parse.
    static std::shared_ptr<AddressBook> Create(std::string* error);
    // The handler runs once, on a thread of the book's own; the book lives until then.
    void RequestAccess(AccessHandler handler);
    // Everyone in the book, in the file's order.
    std::vector<AddressBookPerson> CopyArrayOfAllPeople() const;

    // The label's name in the contacts file; null for none.
    static const char* LabelName(PhoneLabel label);
    static CallRecorder& Recorder();

  private:
    explicit AddressBook(std::vector<AddressBookPerson> people);

    std::vector<AddressBookPerson> m_people;
};

} // namespace port
