/*
 * Puts users straight into the current social network and pushes the codes that answer a sent
 * message, so tests need no real login. The adders share Add, which builds the record and hands it
 * to the network, then set the flags that distinguish their kind of user.
 */
#include "tests/support/player/SocialNetworkFixture.h"

#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/social/bridges/VtFacebookFriend.h"

#include <deque>
#include <memory>
#include <string>

namespace testsupport {
namespace {

Social* Network()
{
    return SocialManager::GetInstance()->GetNetwork();
}

// Ownership moves to the network. The returned pointer is only borrowed, and stops being valid
// once the network drops the user.
SocialUser* Add(int kind, int64_t id, const char* nickname, int32_t seq)
{
    auto user = std::make_unique<SocialUser>();
    user->m_nKind = kind;
    user->m_llId = id;
    user->m_nSeq = seq;
    user->m_byLevel = 1;
    user->SetId(std::to_string(id).c_str());
    user->SetNickname(nickname);
    if (kind != SocialUser::kRandomUser)
        user->m_pNetworkUser = SocialNetworkFixture::FacebookRecord(id, nickname);
    // Taken before the move, which leaves the unique pointer empty.
    SocialUser* added = user.get();
    Network()->AddUser(std::move(user));
    return added;
}

} // namespace

SocialUser* SocialNetworkFixture::SetOwnUser(int64_t id, const char* nickname, int32_t seq)
{
    // Removing the old record first keeps a second call from leaving two own users.
    Network()->RemoveUsersOfKind(SocialUser::kOwnUser);
    return Add(SocialUser::kOwnUser, id, nickname, seq);
}

SocialUser* SocialNetworkFixture::AddFriend(int64_t id, const char* nickname, int32_t seq)
{
    SocialUser* user = Add(SocialUser::kPlayingFriend, id, nickname, seq);
    user->m_bServerData = 1;
    user->m_bCanReceiveSoul = 1;
    return user;
}

SocialUser* SocialNetworkFixture::AddInvitee(int64_t id, const char* nickname)
{
    return Add(SocialUser::kOtherFriend, id, nickname, 0);
}

SocialUser* SocialNetworkFixture::AddRandomUser(int64_t id, const char* nickname, int32_t seq)
{
    SocialUser* user = Add(SocialUser::kRandomUser, id, nickname, seq);
    user->m_bRandomUser = 1;
    user->m_bServerData = 1;
    return user;
}

void* SocialNetworkFixture::FacebookRecord(int64_t id, const char* nickname)
{
    // Kept for the whole run, as the bridge keeps its own.
    static std::deque<VtFacebookFriend> records;
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid; a vector could break them. Calling twice with one id makes two records.
    records.emplace_back();
    records.back().SetUid(std::to_string(id).c_str());
    records.back().SetName(nickname);
    return &records.back();
}

void SocialNetworkFixture::AnswerMessageSent()
{
    Network()->PushEvent(kMessageSent);
}

void SocialNetworkFixture::AnswerMessageFailed()
{
    Network()->PushEvent(kMessageFailed);
}

} // namespace testsupport
