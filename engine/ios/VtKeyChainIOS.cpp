/*
 * Checks the arguments, hands them to the static calls of port::KeychainStore and passes the
 * returned status through Report, which turns it into both the bool result and the optional error
 * record.
 */
#include "engine/ios/VtKeyChainIOS.h"

namespace {

constexpr const char* kErrorDomain = "VtKeyChain";

bool IsGiven(const char* text)
{
    return text && *text;
}

// Fills the error for a non-zero status; true when the status is success.
bool Report(int status, VtKeyChainIOS::Error* error)
{
    // The record is written on failure alone, so a record reused across calls still holds the
    // earlier failure after a success.
    if (status != port::KeychainStore::kSuccess && error) {
        error->domain = kErrorDomain;
        error->code = status;
    }
    return status == port::KeychainStore::kSuccess;
}

} // namespace

std::optional<std::string> VtKeyChainIOS::passwordForService(const char* service, const char* account, Error* error)
{
    if (!IsGiven(service) || !IsGiven(account)) {
        Report(kMissingArgument, error);
        return std::nullopt;
    }
    std::string value;
    // A successful read of empty text also gives nullopt, but leaves the error untouched: a fresh
    // record with code 0 tells this case from a failed read.
    if (!Report(port::KeychainStore::Read(service, account, &value), error) || value.empty())
        return std::nullopt;
    return value;
}

bool VtKeyChainIOS::setPassword(const char* password, const char* service, const char* account, Error* error)
{
    // Only a null password counts as missing; an empty one goes to the store.
    if (!password || !IsGiven(service) || !IsGiven(account))
        return Report(kMissingArgument, error);
    // Writing replaces the item in one step, so there is never a second one.
    return Report(port::KeychainStore::Write(service, account, password), error);
}

bool VtKeyChainIOS::deletePasswordForService(const char* service, const char* account, Error* error)
{
    if (!IsGiven(service) || !IsGiven(account))
        return Report(kMissingArgument, error);
    return Report(port::KeychainStore::Delete(service, account), error);
}

std::vector<VtKeyChainIOS::Account> VtKeyChainIOS::accountsForService(const char* service, Error* error)
{
    std::vector<Account> accounts;
    std::string name = service ? service : "";
    // A null service reaches the store as a null filter, while "" is passed on as a name.
    Report(port::KeychainStore::List(service ? &name : nullptr, &accounts), error);
    return accounts;
}

std::vector<VtKeyChainIOS::Account> VtKeyChainIOS::allAccounts(Error* error)
{
    return accountsForService(nullptr, error);
}
