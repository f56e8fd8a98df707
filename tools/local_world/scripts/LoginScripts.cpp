#include "tools/local_world/scripts/LoginScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/publisher/PublisherAccounts.h"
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

std::string LoginScripts::Login(const ScriptParams& params, XmlReply* reply)
{
    const std::string email = params.Text("szEmail");
    if (email.empty())
        throw ScriptRefusal("no account id");
    const bool guest = params.Text("byGuest") == "1";
    const AccountRecord account =
        Enter(email, params.Text("szNickname"), guest ? std::nullopt : std::optional<int>(CertifiedPublisher(params)));
    if (m_store.IsWithdrawing(account.seq)) {
        reply->Int("bySuccess", kWithdrawing).Text("szMessage", ScriptRefusal::kRequestFailed);
        return std::string();
    }
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nSeq", account.seq);
    reply->Text("szEmail", account.email).Text("szNickname", account.nickname);
    reply->Int("bGuest", guest ? 1 : 0);
    reply->Int("nWeekNum", RankingWeek::Current()).Int("nRankRefreshSec", kRankRefreshSeconds);
    return m_gameLogins.Open(account.seq);
}

int LoginScripts::CertifiedPublisher(const ScriptParams& params)
{
    const std::optional<int> userNumber = m_publisherLogins.AccountOf(params.PublisherToken());
    if (!userNumber)
        throw ScriptRefusal(params.PublisherToken().empty() ? "no certified publisher sign-in"
                                                            : "the publisher sign-in has ended");
    return *userNumber;
}

AccountRecord LoginScripts::Enter(const std::string& email, const std::string& nickname, std::optional<int> publisher)
{
    if (const std::optional<AccountRecord> account = m_store.FindAccount(email)) {
        RequireOwner(*account, publisher);
        return *account;
    }
    return Make(m_store, email, nickname, publisher);
}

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
    if (publisher && owner != publisher)
        throw ScriptRefusal("the account is not this publisher account's");
}

} // namespace localworld
