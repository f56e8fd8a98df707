/*
 * Ties a script request to one account. Both public methods first resolve the log-in cookie to an
 * account, then compare what the request claims with that account, so the record returned comes
 * from the log-in and never from the request's own fields.
 */
#include "tools/local_world/store/NamedAccount.h"

#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/WorldStore.h"

#include <optional>

namespace localworld {

namespace {

constexpr const char* kEmail = "email";

} // namespace

AccountRecord NamedAccount::Require(const ScriptParams& params)
{
    const AccountRecord account = LoggedIn(params);
    if (params.Int("seq") != account.seq)
        throw ScriptRefusal("the log-in is another account's", ScriptRefusal::kLoginEnded);
    return Matching(account, params, kEmail);
}

AccountRecord NamedAccount::RequireByEmail(const ScriptParams& params, const char* field)
{
    const AccountRecord account = LoggedIn(params);
    if (!params.Has(field))
        throw ScriptRefusal(std::string("no ") + field);
    // Matching lets an absent field pass, which suits Require, where the e-mail is optional. Here
    // the field is the only name given, hence the separate check before.
    return Matching(account, params, field);
}

AccountRecord NamedAccount::LoggedIn(const ScriptParams& params)
{
    const std::optional<int> seq = m_sessions.AccountOf(params.LoginToken());
    const std::optional<AccountRecord> account = seq ? m_store.FindAccount(*seq) : std::nullopt;
    // A running log-in whose account is no longer in the store is refused in the same way as an
    // ended one.
    if (!account)
        throw ScriptRefusal(params.LoginToken().empty() ? "no log-in" : "the log-in has ended",
                            ScriptRefusal::kLoginEnded);
    return *account;
}

AccountRecord NamedAccount::Matching(const AccountRecord& account, const ScriptParams& params, const char* field)
{
    if (params.Has(field) && params.Text(field) != account.email)
        throw ScriptRefusal(std::string("the ") + field + " is another account's", ScriptRefusal::kLoginEnded);
    return account;
}

} // namespace localworld
