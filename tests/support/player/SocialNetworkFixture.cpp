#include "tests/support/player/SocialNetworkFixture.h"

#include "game/foundation/player/SocialUser.h"
#include "game/social/Social.h"
#include "game/social/SocialManager.h"

#include <memory>
#include <string>

namespace testsupport {
namespace {

// Stands for the bridge's own record of an invitee; only its presence is read.
int g_networkRecord = 0;

Social* Network() { return SocialManager::GetInstance()->GetNetwork(); }

SocialUser* Add(int kind, int64_t id, const char* nickname, int32_t seq)
{
    auto user = std::make_unique<SocialUser>();
    user->m_nKind = kind;
    user->m_llId = id;
    user->m_nSeq = seq;
    user->m_byLevel = 1;
    user->SetIdText(std::to_string(id).c_str());
    user->SetNickname(nickname);
    SocialUser* added = user.get();
    Network()->AddUser(std::move(user));
    return added;
}

} // namespace

SocialUser* SocialNetworkFixture::SetOwnUser(int64_t id, const char* nickname, int32_t seq)
{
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
    SocialUser* user = Add(SocialUser::kOtherFriend, id, nickname, 0);
    user->m_pNetworkUser = &g_networkRecord;
    return user;
}

SocialUser* SocialNetworkFixture::AddRandomUser(int64_t id, const char* nickname, int32_t seq)
{
    SocialUser* user = Add(SocialUser::kRandomUser, id, nickname, seq);
    user->m_bRandomUser = 1;
    user->m_bServerData = 1;
    return user;
}

void SocialNetworkFixture::AnswerMessageSent() { Network()->PushEvent(kMessageSent); }

void SocialNetworkFixture::AnswerMessageFailed() { Network()->PushEvent(kMessageFailed); }

} // namespace testsupport
