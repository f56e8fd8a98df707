/*
 * Turns a sign-in into the tokens the client carries on. Certify opens a publisher log-in for a
 * checked user token, and Login later turns that log-in's token back into the publisher account
 * through CertifiedPublisher; a guest skips this and enters by id alone. Braked has to run before
 * Login, since it judges a guest by the devices stored up to then, and Login itself adds to them.
 * Enter finds or makes the account once the ownership checks pass, and a refusal leaves by
 * exception.
 */
#include "tools/local_world/scripts/LoginScripts.h"

#include "port/crypto/Sha256.h"
#include "tests/support/net/XmlReply.h"
#include "tools/local_world/publisher/PublisherAccountTable.h"
#include "tools/local_world/publisher/PublisherAccounts.h"
#include "tools/local_world/scripts/GuestName.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/social/RankingWeek.h"
#include "tools/local_world/store/SampleAccounts.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

using testsupport::XmlReply;

constexpr int kWithdrawing = 2;
constexpr int kRankRefreshSeconds = 3600;

} // namespace

std::string LoginScripts::Certify(const ScriptParams& params, XmlReply* reply)
{
    if (!m_publisherAccounts.IsCurrentUserToken(params.Text("CN"), params.Text("UserToken")))
        throw ScriptRefusal("the user token is not the account's current one");
    reply->Int("ret", 1);
    return m_publisherLogins.Open(static_cast<int>(params.Int("CN")));
}

// The lookups run in a transaction that has ended before Admit is called, because Admit opens one
// of its own.
std::string LoginScripts::Braked(const ScriptParams& params)
{
    if (!IsGuest(params))
        return std::string();
    bool guess = false;
    m_store.InTransaction([&] {
        const std::string email = params.Text("szEmail");
        const std::optional<AccountRecord> account = m_store.FindAccount(email);
        const std::string device = DeviceHash(params);
        // With an account, a guess is a request that names no device or one not stored for it.
        // Without one, only an id that is a publisher account's e-mail id counts, so a new guest's
        // fresh id passes.
        if (account)
            guess = device.empty() || !m_store.IsGuestDevice(account->seq, device);
        else
            guess = PublisherAccountTable(m_store).OfEmail(email).has_value();
    });
    return guess ? m_brake.Admit(params.Address()) : std::string();
}

LoginScripts::Tokens LoginScripts::Login(const ScriptParams& params, XmlReply* reply)
{
    const std::string email = params.Text("szEmail");
    if (email.empty())
        throw ScriptRefusal("no account id");
    const bool guest = IsGuest(params);
    const std::string nickname = GuestName::FromClient(params.Text("szNickname"));
    AccountRecord account =
        Enter(email, nickname, guest ? std::nullopt : std::optional<int>(CertifiedPublisher(params)));
    // A guest's name is the game's word for a guest, in the language the game shows now.
    if (guest && !nickname.empty() && nickname != account.nickname) {
        m_store.SetNickname(account.seq, nickname);
        account.nickname = nickname;
    }
    // Reached only after Enter accepted the log-in, so a refused attempt never makes its device
    // known to Braked.
    const std::string device = DeviceHash(params);
    if (guest && !device.empty())
        m_store.AddGuestDevice(account.seq, device);
    // Leaves before a game log-in is opened: the login token stays empty and only the withdrawal
    // token is filled.
    if (m_store.IsWithdrawing(account.seq)) {
        reply->Int("bySuccess", kWithdrawing).Text("szMessage", ScriptRefusal::kRequestFailed);
        return Tokens{std::string(), m_withdrawals.Open(account.seq)};
    }
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nSeq", account.seq);
    reply->Text("szEmail", account.email).Text("szNickname", account.nickname);
    reply->Int("bGuest", guest ? 1 : 0);
    reply->Int("nWeekNum", RankingWeek::Current()).Int("nRankRefreshSec", kRankRefreshSeconds);
    return Tokens{m_gameLogins.Open(account.seq), std::string()};
}

bool LoginScripts::IsGuest(const ScriptParams& params)
{
    return params.Text("byGuest") == "1";
}

// An empty device stays empty, since SHA-256 of empty text is a digest like any other and would
// pass the empty() tests of the callers.
std::string LoginScripts::DeviceHash(const ScriptParams& params)
{
    const std::string device = params.Text("szUID");
    return device.empty() ? std::string() : port::Sha256::LowerHex(device);
}

int LoginScripts::CertifiedPublisher(const ScriptParams& params)
{
    const std::optional<int> userNumber = m_publisherLogins.AccountOf(params.PublisherToken());
    if (!userNumber)
        throw ScriptRefusal(params.PublisherToken().empty() ? "no certified publisher sign-in"
                                                            : "the publisher sign-in has ended");
    return *userNumber;
}

// Both checks come before Make, so a refused log-in creates no account. The id check also runs for
// an account that exists: a guest's account is refused once its id is a publisher account's e-mail
// id.
AccountRecord LoginScripts::Enter(const std::string& email, const std::string& nickname, std::optional<int> publisher)
{
    const std::optional<AccountRecord> account = m_store.FindAccount(email);
    if (account)
        RequireOwner(*account, publisher);
    RequireIdNotAnothers(email, publisher);
    return account ? *account : Make(m_store, email, nickname, publisher);
}

// Sets one of two marks, publisher owner or guest, which RequireOwner reads at later log-ins. An
// account left with neither would be refused to guests and publisher accounts alike.
AccountRecord LoginScripts::Make(WorldStore& store, const std::string& email, const std::string& nickname,
                                 std::optional<int> publisher)
{
    const AccountRecord made = SampleAccounts(store).CreatePlayer(email, nickname);
    if (publisher)
        store.SetPublisherOwner(made.seq, *publisher);
    else
        store.MarkGuest(made.seq);
    return made;
}

void LoginScripts::RequireOwner(const AccountRecord& account, std::optional<int> publisher)
{
    const std::optional<int> owner = m_store.PublisherOwnerOf(account.seq);
    if (!publisher && (owner || !m_store.IsGuest(account.seq)))
        throw ScriptRefusal("the account is not a guest's");
    // Compares two optionals, so an account without an owner differs from every publisher number:
    // no owner against 7 is refused, as is 9 against 7.
    if (publisher && owner != publisher)
        throw ScriptRefusal("the account is not this publisher account's");
}

void LoginScripts::RequireIdNotAnothers(const std::string& email, std::optional<int> publisher)
{
    const std::optional<PublisherAccountRecord> named = PublisherAccountTable(m_store).OfEmail(email);
    if (!named)
        return;
    if (!publisher)
        throw ScriptRefusal("the id is a publisher account's");
    // The record keeps its number as text, hence the conversion before comparing.
    if (named->account.cn != std::to_string(*publisher))
        throw ScriptRefusal("the id is another publisher account's");
}

} // namespace localworld
